/*
 * Receives QDesktopServices' file URLs while it lives; openFile is found by name, so it must stay
 * a slot.
 */
#include "log_request_recorder.h"

#include <QDesktopServices>

namespace brenvola {

LogRequestRecorder::LogRequestRecorder() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openFile");
}

LogRequestRecorder::~LogRequestRecorder() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace brenvola
