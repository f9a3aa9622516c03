#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <cstdint>

#include "image/image_file.h"
#include "shell/shell.h"
#include "window/image_in_use.h"
#include "window/unit_visual.h"

namespace brenvola {

// The image lives on removable storage: once its first byte can no longer be
// read, the window must not stay open over an image that is gone. An image
// that another program holds for a moment is still there: the window and the
// user's unsaved entries stay, and the next tick looks again.
void TFormVisual::TimerRemoveTimer(QObject*) {
    std::uint8_t scratch = 0;
    if (ImageFilePeekByte(ImageFileName, 0, scratch) && !ImageInUseElsewhere(ImageFileName)) {
        RequestClose();
    }
}

// The log lies beside the image; the desktop opens it with its associated
// viewer, on its own, without a shell command line. Whatever happens (no
// file, no viewer) the window goes on unchanged.
void TFormVisual::ButtonVerLogClick(QObject*) {
    const QString logPath = QDir::current().absoluteFilePath(QStringLiteral("GPRSLOG.TXT"));
    QDesktopServices::openUrl(QUrl::fromLocalFile(logPath));
}

} // namespace brenvola
