#pragma once

#include <QPointer>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "image_file_bytes.h"
#include "message_boxes.h"
#include "qt_printing.h"
#include "shown_texts.h"
#include "typing.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "work_folder.h"

namespace brenvola {

// One run of the window as the program makes it: a working folder of its
// own, the image layer wired to the shell's message box and close request as
// at start-up, every message box seen and answered, and the window created
// (which loads the image, or makes one, and fills the controls).
class WindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes an earlier window, writes the image file (unless null) and
    // creates the window; shows and activates it unless creation asked for
    // the close.
    TFormVisual& Open(const ImageBytes* image = nullptr);
    TFormVisual& Open(const ImageBytes& image) { return Open(&image); }
    // Closes the window without saving and creates a new one on the same
    // folder, the way a restart of the program would.
    TFormVisual& Reopen();
    void CloseWindow();

    TFormVisual& form() { return *form_; }

    // The offscreen platform has no window manager to give the window back
    // its activation when a box closes; does what the desktop would.
    void EnsureActive();
    // Input, through the real widgets; each focuses its control first.
    void Type(QWidget* field, const QString& text);
    void TypeKeys(QWidget* field, const std::vector<Keys>& keys);
    void ClearField(TEdit* field);
    void Replace(TEdit* field, const QString& text);
    void Paste(TEdit* field, const QString& text);
    void PasteReplacing(TEdit* field, const QString& text);
    void LeaveWithTab();
    void Click(QWidget* widget);

    // Runs the program's event loop until a close request ends it; false if
    // none came within timeoutMs.
    bool WaitForClose(int timeoutMs = 5000);

    std::unique_ptr<WorkFolder> folder_;
    std::unique_ptr<MessageBoxWatcher> boxes_;
    QPointer<TFormVisual> form_;
};

} // namespace brenvola
