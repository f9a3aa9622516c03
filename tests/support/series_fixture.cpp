/*
 * Drives a SeriesWindow as a user would, with clicks, typed paths and answered dialogs, on cards
 * that are folders inside a work folder. SetUp comes first, since the later steps need its folder
 * and message box watcher. The window's work goes on while events are processed, so many steps end
 * in WaitUntil, which keeps the event loop turning until a row, cell or flag has the awaited
 * value. FileDialogAnswer is an application-wide event filter and must exist before the click that
 * opens its dialog.
 */
#include "series_fixture.h"

#include "device_memory_map.h"
#include "image_bytes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

namespace brenvola {

FileDialogAnswer::FileDialogAnswer(QStringList paths) : paths_(std::move(paths)) {
    qApp->installEventFilter(this);
}

FileDialogAnswer::~FileDialogAnswer() {
    qApp->removeEventFilter(this);
}

bool FileDialogAnswer::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (dialog != nullptr && event->type() == QEvent::Show && !answered()) {
        // The number of dialogs seen so far is the index, so the path is taken before the title is
        // added: the first dialog gets paths_[0], the second paths_[1].
        const QString path = paths_[titles_.size()];
        titles_ << dialog->windowTitle();
        QPointer<QFileDialog> shown(dialog);
        // Put off until the event loop runs again, because the dialog is still handling its Show
        // event here. The weak pointer covers a dialog that is destroyed before or during the
        // answer.
        QTimer::singleShot(0, dialog, [shown, path] {
            if (!shown) {
                return;
            }
            // An empty path stands for the user cancelling.
            if (path.isEmpty()) {
                shown->reject();
                return;
            }
            // Typed into the name field and confirmed with Enter.
            auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name != nullptr) {
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            }
            // Still visible means there was no name field or Enter did not close the dialog, so
            // the path is selected and accepted directly.
            if (shown && shown->isVisible()) {
                shown->selectFile(path);
                // accept() is protected in QFileDialog but public in QDialog; being virtual, it
                // still runs the file dialog's own version.
                static_cast<QDialog*>(shown.data())->accept();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

void SeriesTest::SetUp() {
    folder_ = std::make_unique<WorkFolder>();
    boxes_ = std::make_unique<MessageBoxWatcher>();
    // The window's remembered choices in the work folder, never the user's.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        // Affects only QSettings objects created afterwards, so it has to run before a window is
        // opened.
        QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(SettingsFolder()));
    }
}

std::string SeriesTest::SettingsFolder() const {
    return folder_->path() + "/configuracoes";
}

void SeriesTest::TearDown() {
    // The window goes first, while the box watcher and the folder it works in still exist;
    // deleting a null pointer does nothing.
    delete window_;
    EXPECT_EQ(boxes_->forcedAnswers(), 0) << "a message box was left open";
    boxes_.reset();
    folder_.reset();
}

SeriesOptions SeriesTest::FolderOptions() {
    SeriesOptions options;
    options.cards.systemCards = false;
    options.cards.lookIntervalMs = 50;
    options.cards.readDeadlineMs = 300;
    return options;
}

SeriesWindow& SeriesTest::Open(SeriesOptions options) {
    // Options count only when there is no window yet; later calls return the existing one
    // unchanged.
    if (!window_) {
        if (options.recordPath.isEmpty()) {
            options.recordPath = QString::fromStdString(RecordPath());
        }
        window_ = new SeriesWindow(std::move(options));
        window_->show();
        window_->activateWindow();
        WaitForLastProfile();
    }
    return *window_;
}

void SeriesTest::WaitForLastProfile() {
    EXPECT_TRUE(WaitUntil([this] { return !window_->ReadingLastProfile(); }))
        << "the last profile is still being read";
}

SeriesWindow& SeriesTest::Restart(SeriesOptions options) {
    if (window_) {
        // Closed before being deleted, so that a window refusing to close shows up as a failure.
        window_->close();
        EXPECT_FALSE(window_->isVisible()) << "the window did not close";
        delete window_;
    }
    // Unlike Open, this takes an empty recordPath as it is, without putting RecordPath() in its
    // place.
    window_ = new SeriesWindow(std::move(options));
    window_->show();
    window_->activateWindow();
    WaitForLastProfile();
    return *window_;
}

std::string SeriesTest::RecordPath() const {
    return folder_->path() + "/registro/gravacoes.jsonl";
}

std::string SeriesTest::MakeCard(const std::string& name, const ImageBytes* image) {
    const std::string folder = folder_->path() + "/" + name;
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    // Without an image the card is just an empty folder.
    if (image != nullptr) {
        WriteFileBytes(ImageIn(folder), *image);
    }
    return folder;
}

std::string SeriesTest::ImageIn(const std::string& folder) {
    return folder + "/BRENVOLA.E2P";
}

void SeriesTest::AddCard(const std::string& folder) {
    FileDialogAnswer answer(QString::fromStdString(folder));
    Click(window().addFolderButton);
    EXPECT_TRUE(answer.answered()) << "no folder dialog";
    EXPECT_GE(WaitForRow(folder), 0) << folder << " has no row";
}

std::string SeriesTest::WriteProfile(const std::string& name, const std::string& text) {
    const std::string path = folder_->path() + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned. Binary mode keeps the line ends as given.
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << text;
    return path;
}

void SeriesTest::ChooseProfile(const std::string& path) {
    FileDialogAnswer answer(QString::fromStdString(path));
    Click(window().openProfileButton);
    EXPECT_TRUE(answer.answered()) << "no profile dialog";
}

bool SeriesTest::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            // One last check, since the condition may have come true after the loop tested it.
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

int SeriesTest::WaitForRow(const std::string& folder) {
    WaitUntil([&] { return window().RowOf(folder) >= 0; });
    // Looked up again after the wait, so a timeout yields the negative row that AddCard checks
    // for.
    return window().RowOf(folder);
}

ImageBytes CustomersCardImage(const std::string& server, const std::string& password) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, server);
    PutText(image, Address::Port0, "7000");
    // Without a password the field stays erased (0xFF), which differs from an empty text, whose
    // first byte is zero.
    if (!password.empty()) {
        PutText(image, Address::Senha, password);
    }
    return image;
}

std::vector<std::string> RecordFileLines(const std::string& path) {
    std::ifstream record(std::filesystem::u8path(path), std::ios::binary);
    std::vector<std::string> lines;
    // A last line without a line end still counts, and a file that cannot be opened gives no
    // lines.
    for (std::string line; std::getline(record, line);) {
        lines.push_back(line);
    }
    return lines;
}

void SeriesTest::ReplaceImage(const std::string& folder, const ImageBytes* bytes) {
    const std::string path = ImageIn(folder);
    std::filesystem::remove(std::filesystem::u8path(path));
    if (bytes != nullptr) {
        // Written under another name and then renamed, so a look at the folder finds either no
        // image or the whole new one, never a half-written file. With null bytes the image is only
        // removed.
        WriteFileBytes(path + ".other", *bytes);
        std::filesystem::rename(std::filesystem::u8path(path + ".other"),
                                std::filesystem::u8path(path));
    }
}

QString SeriesTest::Cell(const std::string& folder, int column) {
    const int row = window().RowOf(folder);
    // A card without a row reads as an empty text. WaitUntilRead accepts that as read, so wait for
    // the row first.
    return row < 0
               ? QString()
               : window().cardTable->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QString SeriesTest::Tip(const std::string& folder, int column) {
    const int row = window().RowOf(folder);
    return row < 0
               ? QString()
               : window().cardTable->model()->index(row, column).data(Qt::ToolTipRole).toString();
}

bool SeriesTest::WaitForState(const std::string& folder, const QString& state) {
    return WaitUntil([&] { return Cell(folder, SeriesWindow::StateColumn) == state; });
}

bool SeriesTest::WaitUntilRead(const std::string& folder) {
    return WaitUntil([&] { return Cell(folder, SeriesWindow::StateColumn) != "lendo…"; });
}

bool SeriesTest::WaitForResult(const std::string& folder, const QString& result) {
    return WaitUntil([&] {
        // The text alone is not enough: writes to other cards must have ended too.
        return window().WritesRunning() == 0 && Cell(folder, SeriesWindow::ResultColumn) == result;
    });
}

void SeriesTest::AnswerEveryBoxWith(const QString& caption) {
    // The watcher runs this before giving its own answer, and it stays set for later boxes.
    // Mnemonic marks are dropped before comparing, so "&OK" matches "OK".
    boxes_->setWhileOpen([caption](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (QString(button->text()).remove(QLatin1Char('&')) == caption) {
                button->click();
            }
        }
    });
}

void SeriesTest::Click(QWidget* widget) {
    // A failed ASSERT leaves only this function; the caller carries on.
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton);
}

void SeriesTest::SelectRow(const std::string& folder) {
    const int row = window().RowOf(folder);
    ASSERT_GE(row, 0) << folder;
    QTableView* table = window().cardTable;
    const QRect cell = table->visualRect(table->model()->index(row, SeriesWindow::PlaceColumn));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table around it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

void SeriesTest::WriteRow(const std::string& folder) {
    SelectRow(folder);
    Click(window().writeButton);
}

} // namespace brenvola
