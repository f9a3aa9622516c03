#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "image_bytes.h"
#include "message_box_watcher.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "work_folder.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << "{ " << texts.join("|").toStdString() << " }";
}

// The program's own texts as the boxes show them.
namespace Shown {
extern const QString Saved;
extern const QString Server1Required;
QString ServerIncomplete(int server);
QString NotAnInteger(const QString& text);
// Any of the image layer's four file messages.
bool IsFileMessage(const QString& text);
} // namespace Shown

// One run of the window as the program makes it: a working directory that
// holds the image, the shell's real message box and close request wired into
// the image layer, and the window created (which loads and fills it).
class WindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes an earlier window, writes the image file (unless null) and
    // creates the window; shows and activates it when creation asked for no
    // close.
    TFormVisual& Open(const ImageBytes* image);
    TFormVisual& Open(const ImageBytes& image) { return Open(&image); }
    // Closes the window without saving and creates a new one on the same
    // folder, the way a restart of the program would.
    TFormVisual& Reopen();
    void CloseWindow();

    void EnsureActive();
    // Input, through the real widgets.
    void Type(QWidget* field, const QString& text);
    void TypeUnicode(QWidget* field, const QString& text);
    void ClearField(TEdit* field);
    void Replace(TEdit* field, const QString& text);
    void Paste(TEdit* field, const QString& text);
    void PasteReplacing(TEdit* field, const QString& text);
    void LeaveWithTab();
    void Click(QWidget* widget);

    // True once a close request has ended the program's event loop; gives up
    // after timeoutMs.
    bool WaitForClose(int timeoutMs = 5000);

    TFormVisual& form() { return *form_; }

    std::unique_ptr<WorkFolder> folder_;
    std::unique_ptr<MessageBoxWatcher> boxes_;
    QPointer<TFormVisual> form_;
};
