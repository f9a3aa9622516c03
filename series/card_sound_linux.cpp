#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include "series/card_sound.h"

namespace brenvola {

void PlayCardSound(CardSound sound) {
    // Looked for once: the program is part of the desktop, not of a card.
    static const QString player =
        QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    const QString event =
        sound == CardSound::Done ? QStringLiteral("complete") : QStringLiteral("dialog-error");
    // Detached: the window never waits for a sound, nor keeps its process.
    if (player.isEmpty() || !QProcess::startDetached(player, {QStringLiteral("--id"), event,
                                                              QStringLiteral("--description"),
                                                              QStringLiteral("brenvola-series")})) {
        QApplication::beep();
    }
}

} // namespace brenvola
