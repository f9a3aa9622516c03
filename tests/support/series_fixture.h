#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "image_file_bytes.h"
#include "message_boxes.h"
#include "qt_printing.h"
#include "series/series_window.h"
#include "work_folder.h"

namespace brenvola {

// Answers the next file dialogs the program opens, one path each in turn,
// once each is on the screen, the way a user would: types the name and
// presses Enter (or cancels the dialog for an empty path).
class FileDialogAnswer : public QObject {
public:
    explicit FileDialogAnswer(QStringList paths);
    explicit FileDialogAnswer(const QString& path) : FileDialogAnswer(QStringList{path}) {}
    ~FileDialogAnswer() override;
    bool answered() const { return titles_.size() == paths_.size(); }
    // The titles of the dialogs answered, in order.
    const QStringList& titles() const { return titles_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList paths_;
    QStringList titles_;
};

// Another customer's card: server 1 at server, port 1 at 7000, the password
// when one is given, every other byte erased.
ImageBytes CustomersCardImage(const std::string& server, const std::string& password = "");

// The lines of the record at path, as written (without their newline).
std::vector<std::string> RecordFileLines(const std::string& path);

// One run of the series window: a working folder of its own, folders in it
// standing for cards (no system card is listed), a record in it, every
// message box seen and answered.
class SeriesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window, made with options (cards from folders only, looked at
    // often); later calls return the same one.
    SeriesWindow& Open(SeriesOptions options = FolderOptions());
    static SeriesOptions FolderOptions();
    // The window closed as the user closes it, and the program started
    // again: a new window made with options as they are (its record where
    // the window remembers it, unless options name one).
    SeriesWindow& Restart(SeriesOptions options = FolderOptions());
    // Until the last run's profile, read off the window's thread, is taken
    // or refused (Open and Restart wait so).
    void WaitForLastProfile();
    SeriesWindow& window() { return *window_; }

    // A folder standing for a card, under the work folder, with its image
    // (unless null); returns its full path (UTF-8).
    std::string MakeCard(const std::string& name, const ImageBytes* image = nullptr);
    std::string MakeCard(const std::string& name, const ImageBytes& image) {
        return MakeCard(name, &image);
    }
    // Adds it through "Adicionar pasta…", as the user does, and waits for
    // its row.
    void AddCard(const std::string& folder);
    static std::string ImageIn(const std::string& folder);
    // Another file in the card's image place, as another card or another
    // program leaves it: a new file renamed over the old one, or none at all
    // (null).
    static void ReplaceImage(const std::string& folder, const ImageBytes* bytes);

    // A profile file in the work folder; its full path.
    std::string WriteProfile(const std::string& name, const std::string& text);
    // Opens it through "Abrir perfil…".
    void ChooseProfile(const std::string& path);

    // Processes events until done() or timeoutMs passed; done()'s last answer.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
    // The row of a card's folder, waited for (-1 if it never came).
    int WaitForRow(const std::string& folder);
    // A cell's text; empty for a missing row.
    QString Cell(const std::string& folder, int column);
    QString Tip(const std::string& folder, int column);
    // Waits until the card's state column reads state.
    bool WaitForState(const std::string& folder, const QString& state);
    // Waits until the card's first reading is done (its state no longer
    // "lendo…").
    bool WaitUntilRead(const std::string& folder);
    // Waits until the card's result column reads result (writes finished).
    bool WaitForResult(const std::string& folder, const QString& result);
    void Click(QWidget* widget);
    // Whatever the window asks from now on, the user clicks the button so
    // captioned, its mnemonic left out ("Gravar por cima", "Cancelar").
    void AnswerEveryBoxWith(const QString& button);
    void SelectRow(const std::string& folder);
    // Chooses the card's row and clicks "Gravar", as the user does.
    void WriteRow(const std::string& folder);

    std::string RecordPath() const;
    // Where the window's QSettings are kept during the test.
    std::string SettingsFolder() const;

    std::unique_ptr<WorkFolder> folder_;
    std::unique_ptr<MessageBoxWatcher> boxes_;
    QPointer<SeriesWindow> window_;
};

} // namespace brenvola
