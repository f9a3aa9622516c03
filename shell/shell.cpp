#include "shell/shell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "common/text8bit.h"
#include "shell/shell_loop.h"

namespace brenvola {

const char* const ApplicationTitle = "Brenvola";

namespace {

bool closeRequested = false;
bool eventLoopRunning = false;

// Our boxes that are open now, innermost last: a close request closes them
// without waiting for the user.
std::vector<QPointer<QMessageBox>> openBoxes;

// A box with one OK button and a plain text (a field's text quoted in an
// error must never be read as markup).
class ShellBox : public QMessageBox {
public:
    ShellBox(Icon icon, const QString& text, bool centreOnScreen)
        : QMessageBox(icon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok,
                      QApplication::activeWindow()),
          centreOnScreen_(centreOnScreen) {
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // gives the box its final size
        if (!centreOnScreen_) {
            return;
        }
        QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }

private:
    bool centreOnScreen_;
};

// Modal: the other windows take no input, timers keep ticking.
void RunBox(ShellBox& box) {
    // The window that was active gets the focus back where it was, whether
    // or not the platform's window manager hands activation back.
    const QPointer<QWidget> active = QApplication::activeWindow();
    openBoxes.emplace_back(&box);
    box.exec();
    if (active && active->isVisible() && !closeRequested) {
        active->activateWindow();
    }
    openBoxes.erase(std::remove(openBoxes.begin(), openBoxes.end(), QPointer<QMessageBox>(&box)),
                    openBoxes.end());
}

} // namespace

void ShowPlainMessage(const std::string& text) {
    if (closeRequested) {
        return;
    }
    ShellBox box(QMessageBox::NoIcon, QString::fromStdString(text), true);
    RunBox(box);
}

void RequestClose() {
    closeRequested = true;
    // Closing the main window would leave an open box running; close the
    // boxes ourselves, innermost first.
    const auto boxes = openBoxes;
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        if (*it) {
            (*it)->done(QMessageBox::Ok);
        }
    }
    // Takes effect when the handler that asked returns to the event loop.
    // Asked before the loop runs, the toolkit would forget it but keep
    // refusing to run nested loops, so the start-up checks the flag instead.
    if (eventLoopRunning) {
        QCoreApplication::exit(0);
    }
}

void ShellRunEventLoop() {
    if (closeRequested) {
        return;
    }
    eventLoopRunning = true;
    QApplication::exec();
    eventLoopRunning = false;
}

bool CloseRequested() {
    return closeRequested;
}

QString LastResortText(const std::u16string& message) {
    QString text = QString::fromStdU16String(message);
    if (!message.empty() && message.back() > u'.') {
        text += QLatin1Char('.');
    }
    return text;
}

void ShowException(const Exception& error) {
    if (closeRequested) {
        return;
    }
    // Owned by the active window; the focus goes back where it was.
    ShellBox box(QMessageBox::Critical, LastResortText(error.Message()), false);
    RunBox(box);
}

void ShellReset() {
    closeRequested = false;
    openBoxes.clear();
}

} // namespace brenvola
