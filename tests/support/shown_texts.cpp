/*
 * Converts the UTF-8 messages of window_texts.h into the exact strings tests compare with a box's
 * text, adding a line break to the two refusals a save lists.
 */
#include "shown_texts.h"

#include <QStringList>

#include "window_texts.h"

namespace brenvola {

namespace Shown {
namespace Text = WindowText::Message;

// A box shows the save's refusals each followed by a line break.
const QString Title = QString::fromUtf8(Text::Title);
const QString Saved = QString::fromUtf8(Text::Saved);
const QString Server1Required = QString::fromUtf8(Text::Server1Required) + u'\n';
const QString OpenFailed = QString::fromUtf8(Text::OpenError);

QString ServerIncomplete(int server) {
    return QString::fromUtf8(Text::ServerIncomplete).arg(server) + u'\n';
}

QString NotAnInteger(const QString& text) {
    return QString::fromUtf8(Text::NotAnInteger).arg(text);
}

bool IsFileMessage(const QString& text) {
    // Built on the first call. Only whole texts match, so one with a line break added is not
    // found.
    static const QStringList messages = {
        OpenFailed,
        QString::fromUtf8(Text::ReadError),
        QString::fromUtf8(Text::WriteError),
        QString::fromUtf8(Text::CloseError),
    };
    return messages.contains(text);
}
} // namespace Shown

} // namespace brenvola
