#include "series/file_opening.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace brenvola {

void ShowFileToUser(QWidget* window, const QString& path, std::function<void(bool shown)> shown) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        shown(true);
        return;
    }
    // Nothing took the file: its folder, in the file manager. xdg-open's
    // status says whether one came; it is waited for off the window's way.
    auto* opener = new QProcess;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    QObject::connect(opener, &QProcess::finished, window,
                     [shown](int code, QProcess::ExitStatus status) {
                         shown(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, window,
                     [opener, shown](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             opener->deleteLater();
                             shown(false);
                         }
                     });
    opener->start(QStringLiteral("xdg-open"), {QFileInfo(path).absolutePath()});
}

} // namespace brenvola
