/*
 * Drives one real window per test. Open writes an image if given, creates the form and shows it,
 * and the input helpers then send key and mouse events to its widgets. The folder, the box
 * watcher, the form and the shell's close request are shared by all steps, so they are set up and
 * cleared in a fixed order.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include "app/run_application.h"
#include "shell/shell.h"
#include "shell/shell_loop.h"

namespace brenvola {

void WindowTest::SetUp() {
    folder_ = std::make_unique<WorkFolder>();
    boxes_ = std::make_unique<MessageBoxWatcher>();
    ShellReset();
    ConnectImageToShell();
}

// The window goes first, while the watcher can still answer a box it raises and the working folder
// still exists.
void WindowTest::TearDown() {
    CloseWindow();
    EXPECT_EQ(boxes_->forcedAnswers(), 0) << "a message box was left open";
    boxes_.reset();
    ShellReset();
    folder_.reset();
}

TFormVisual& WindowTest::Open(const ImageBytes* image) {
    if (form_) {
        CloseWindow();
        // Clears a close request left by the earlier window; otherwise the new one would stay
        // hidden below.
        ShellReset();
    }
    if (image) {
        WriteImageFile(*image);
    }
    form_ = new TFormVisual;
    if (!CloseRequested()) {
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.data()));
    }
    return *form_;
}

TFormVisual& WindowTest::Reopen() {
    return Open(nullptr);
}

void WindowTest::CloseWindow() {
    if (form_) {
        form_->close();
        // The QPointer turns null with the window, so a second CloseWindow finds nothing to close.
        delete form_.data();
    }
    QApplication::processEvents();
}

void WindowTest::EnsureActive() {
    if (!form_ || QApplication::activeWindow() == form_.data()) {
        return;
    }
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.data()));
}

void WindowTest::Type(QWidget* field, const QString& text) {
    TypeKeys(field, {{text}});
}

void WindowTest::TypeKeys(QWidget* field, const std::vector<Keys>& keys) {
    EnsureActive();
    field->setFocus(Qt::TabFocusReason);
    // Qualified, because the member of the same name hides the free function.
    brenvola::TypeKeys(field, keys);
}

void WindowTest::ClearField(TEdit* field) {
    EnsureActive();
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_End);
    // Counts UTF-16 units. A surrogate pair counts as two but goes with one Backspace, and the
    // spare key finds an empty field.
    for (int left = field->text().size(); left > 0; --left) {
        QTest::keyClick(field, Qt::Key_Backspace);
    }
}

void WindowTest::Replace(TEdit* field, const QString& text) {
    ClearField(field);
    brenvola::TypeText(field, text);
}

void WindowTest::Paste(TEdit* field, const QString& text) {
    EnsureActive();
    field->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void WindowTest::PasteReplacing(TEdit* field, const QString& text) {
    ClearField(field);
    Paste(field, text);
}

void WindowTest::LeaveWithTab() {
    EnsureActive();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Tab);
}

void WindowTest::Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The close request ends the program by ending its event loop: run that loop
// as the program does, with a deadline, and see whether the request ends it.
bool WindowTest::WaitForClose(int timeoutMs) {
    QTimer deadline;
    deadline.setSingleShot(true);
    // Only ends the loop; the result comes from CloseRequested, not from this exit code.
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(timeoutMs);
    ShellRunEventLoop();
    return CloseRequested();
}

} // namespace brenvola
