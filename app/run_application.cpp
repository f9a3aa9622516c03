#include "app/run_application.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "image/image_file.h"
#include "shell/shell.h"
#include "shell/shell_loop.h"
#include "window/unit_visual.h"

namespace brenvola {

namespace {

// Closing the main window by its close box or system menu ends the program,
// whatever other windows exist.
class MainWindowClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            RequestClose();
        }
        return QObject::eventFilter(watched, event);
    }
};

QtMessageHandler qtMessages = nullptr;

// The exit status is 0 even when the toolkit gives up (no display).
void EndQuietlyOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (qtMessages) {
        qtMessages(type, context, text);
    }
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(0);
    }
}

} // namespace

void ConnectImageToShell() {
    ImageSetup({[](const std::string& text) { ShowPlainMessage(text); }, [] { RequestClose(); }});
}

int RunMainWindow(const std::function<QWidget*()>& createMainWindow) {
    // An error that escapes start-up goes to the last-resort display, as one
    // that escapes an event handler does; the status stays 0.
    Guarded([&createMainWindow] {
        QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
        ConnectImageToShell();
        std::unique_ptr<QWidget> window(createMainWindow());
        if (CloseRequested()) {
            return; // never shown, the event loop never entered
        }
        MainWindowClose closeWatch;
        window->installEventFilter(&closeWatch);
        window->show();
        ShellRunEventLoop();
        window->removeEventFilter(&closeWatch);
    });
    return 0;
}

int RunApplication(int argc, char** argv) {
    qtMessages = qInstallMessageHandler(EndQuietlyOnFatal);
    // The toolkit sees no argument but the program's name, so none of its
    // own options (-style, -platform, -geometry...) changes anything.
    static char fallbackName[] = "brenvola";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv && argv[0] ? argv[0] : fallbackName, nullptr};
    try {
        QApplication application(qtArgc, qtArgv);
        return RunMainWindow([] { return new TFormVisual; });
    } catch (...) {
        return 0; // no application object, so nothing can be shown
    }
}

} // namespace brenvola
