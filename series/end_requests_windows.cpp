#include "series/end_requests.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <windows.h>

namespace brenvola {

namespace {

// The end of the session, as Windows tells each top-level window: asked
// first (WM_QUERYENDSESSION), then told (WM_ENDSESSION), after which the
// process is ended as soon as the message is answered.
class SessionEnd : public QAbstractNativeEventFilter {
public:
    void Set(std::function<void()> onEnd, std::function<bool(int)> finishWrites) {
        onEnd_ = std::move(onEnd);
        finishWrites_ = std::move(finishWrites);
        asked_ = false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
        if (type != "windows_generic_MSG") {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_QUERYENDSESSION) {
            // Said on the logoff screen while the cards in hand are written.
            ShutdownBlockReasonCreate(msg->hwnd, L"Brenvola: gravando cartões");
            if (!asked_) {
                asked_ = true;
                onEnd_();
            }
            *result = TRUE;
            return true;
        }
        if (msg->message == WM_ENDSESSION && msg->wParam != 0) {
            finishWrites_(EndRequestWaitMs);
            ShutdownBlockReasonDestroy(msg->hwnd);
            *result = 0;
            return true;
        }
        return false;
    }

private:
    std::function<void()> onEnd_;
    std::function<bool(int)> finishWrites_;
    bool asked_ = false;
};

} // namespace

void WatchEndRequests(std::function<void()> onEnd, std::function<bool(int ms)> finishWrites) {
    static SessionEnd* filter = nullptr;
    if (filter == nullptr) {
        filter = new SessionEnd;
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    filter->Set(std::move(onEnd), std::move(finishWrites));
}

} // namespace brenvola
