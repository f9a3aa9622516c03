// Every dialog and box of the series window speaks Brazilian Portuguese, Qt's
// own texts included (its file dialogs, its overwrite question, the name
// field's menu), whatever the system's language; every button of the
// window's own boxes says what it does, with a mnemonic.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeView>
#include <map>
#include <set>

#include "image_bytes.h"
#include "series/series_start.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

// The words Qt shows untranslated in these dialogs: the file dialog's labels,
// buttons, tool tips, columns and places, its question before replacing a
// file and its buttons, the name field's menu, the standard buttons.
const std::set<QString> QtEnglishWords = {
    "look",    "in",       "file",      "files",  "name",    "type",   "of",     "back",
    "forward", "parent",   "directory", "create", "new",     "folder", "list",   "view",
    "detail",  "open",     "save",      "cancel", "choose",  "size",   "date",   "modified",
    "kind",    "computer", "yes",       "ok",     "already", "exists", "want",   "replace",
    "you",     "it",       "show",      "hidden", "rename",  "delete", "drive",  "unknown",
    "all",     "undo",     "redo",      "cut",    "copy",    "paste",  "select", "close",
    "apply",   "help",     "details",   "hide",   "recent",  "places", "the"};

QStringList TextsOfItems(QAbstractItemView* view) {
    QStringList texts;
    QAbstractItemModel* model = view->model();
    if (model == nullptr) {
        return texts;
    }
    auto* tree = qobject_cast<QTreeView*>(view);
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
        if (tree == nullptr || !tree->isColumnHidden(column)) {
            texts << model->headerData(column, Qt::Horizontal).toString();
        }
    }
    // The places beside the file list (the computer, home); the files' own
    // names are the user's.
    if (view->objectName() == QStringLiteral("sidebar")) {
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, 0).data().toString()
                  << model->index(row, 0).data(Qt::ToolTipRole).toString();
        }
    }
    return texts;
}

// Everything a dialog shows in words: its title, labels, buttons, tool tips,
// lists' entries and columns, the name field's menu.
QStringList ShownTexts(QWidget* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(dialog)) {
            continue;
        }
        texts << widget->toolTip() << widget->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                if (!combo->itemText(i).startsWith(QLatin1Char('/'))) {
                    texts << combo->itemText(i);
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            texts << edit->placeholderText();
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            for (QAction* action : menu->actions()) {
                texts << action->text();
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            texts << TextsOfItems(view);
        }
    }
    return texts;
}

// What one dialog showed that it should not have.
struct Finding {
    QString title;
    std::set<QString> englishWords;
    QStringList buttonsWithoutAction; // of the window's own boxes
};

// Reads every dialog and box as it comes on the screen, before it is answered.
class DialogReader : public QObject {
public:
    explicit DialogReader(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~DialogReader() override { qApp->removeEventFilter(this); }
    const std::vector<Finding>& read() const { return read_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show && dialog->isWindow()) {
            Read(dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Read(QDialog* dialog) {
        Finding finding{dialog->windowTitle(), {}, {}};
        static const QRegularExpression notLetters(QStringLiteral("[^\\p{L}]+"));
        for (const QString& text : ShownTexts(dialog)) {
            for (const QString& word : text.split(notLetters, Qt::SkipEmptyParts)) {
                if (QtEnglishWords.count(word.toLower()) != 0) {
                    finding.englishWords.insert(word);
                }
            }
        }
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box != nullptr && box->parentWidget() == window_) {
            static const QRegularExpression mnemonic(QStringLiteral("&\\p{L}"));
            for (QAbstractButton* button : box->buttons()) {
                if (!mnemonic.match(button->text()).hasMatch() ||
                    box->standardButton(button) != QMessageBox::NoButton) {
                    finding.buttonsWithoutAction << button->text();
                }
            }
        }
        read_.push_back(finding);
    }

    QWidget* window_;
    std::vector<Finding> read_;
};

class SeriesQtTexts : public SeriesTest {
protected:
    // The window as the program starts it, with Qt's texts as it takes them.
    SeriesWindow& Start() {
        SeriesOptions options = FolderOptions();
        options.recordPath = QString::fromStdString(RecordPath());
        SeriesStart start = StartSeries({QStringLiteral("brenvola-series")}, std::move(options));
        window_ = start.window.release();
        return window();
    }

    // Every dialog read: none with an English word of Qt's, every button of
    // the window's boxes an action; the titles of those read, in order.
    QStringList ExpectAllPortuguese(const DialogReader& reader) {
        QStringList titles;
        for (const Finding& finding : reader.read()) {
            titles << finding.title;
            EXPECT_TRUE(finding.englishWords.empty())
                << finding.title.toStdString() << " shows Qt's English words: "
                << QStringList(finding.englishWords.begin(), finding.englishWords.end())
                       .join(QStringLiteral(", "))
                       .toStdString()
                << " (the Qt catalogue qtbase_pt_BR.qm is loaded at start, from "
                   "qt6-translations-l10n)";
            EXPECT_TRUE(finding.buttonsWithoutAction.isEmpty())
                << finding.title.toStdString() << ": buttons that do not say their action "
                << "with a mnemonic: " << finding.buttonsWithoutAction.join(", ").toStdString();
        }
        return titles;
    }
};

} // namespace

TEST_F(SeriesQtTexts, TheFileAndFolderDialogsSpeakPortuguese) {
    Start();
    DialogReader reader(&window());
    for (QPushButton* button : {window().openProfileButton, window().addFolderButton,
                                window().changeRecordButton, window().createProfileButton}) {
        FileDialogAnswer cancel(QString{});
        Click(button);
        EXPECT_TRUE(cancel.answered()) << button->objectName().toStdString();
    }
    EXPECT_EQ(ExpectAllPortuguese(reader),
              (QStringList{"Abrir perfil", "Adicionar a pasta de um cartão", "Arquivo do registro",
                           "Ler o BRENVOLA.E2P de um cartão"}));
}

TEST_F(SeriesQtTexts, TheQuestionBeforeReplacingAProfileAndTheBoxesAfterSpeakPortuguese) {
    Start();
    // A card with a server: a profile made of an erased card could never be written.
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "gprs.cliente.com.br");
    PutText(image, Address::Port0, "9000");
    const std::string card = MakeCard("cartao", image);
    const std::string existing = WriteProfile("perfil.json", "{}\n");
    // Qt's question before a file is replaced: answered as the user who wants it.
    boxes_->setWhileOpen([](QMessageBox& box) {
        if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {
            yes->click();
        }
    });
    DialogReader reader(&window());
    {
        FileDialogAnswer answer(
            {QString::fromStdString(ImageIn(card)), QString::fromStdString(existing)});
        Click(window().createProfileButton);
        ASSERT_TRUE(WaitUntil([&] { return answer.answered() && window().HasProfile(); }))
            << "the profile was not saved over perfil.json";
    }
    // A card image that is none: the window's own box.
    const std::string notAnImage = MakeCard("outro", ImageBytes(10, 0x41));
    {
        FileDialogAnswer answer(QString::fromStdString(ImageIn(notAnImage)));
        Click(window().createProfileButton);
        ASSERT_TRUE(WaitUntil([&] { return boxes_->seen().size() >= 3; }));
    }
    // No record yet: said in a box of the window's.
    Click(window().openRecordButton);
    const QStringList titles = ExpectAllPortuguese(reader);
    EXPECT_EQ(titles,
              (QStringList{"Ler o BRENVOLA.E2P de um cartão", "Salvar o perfil", "Salvar o perfil",
                           "Brenvola", "Ler o BRENVOLA.E2P de um cartão", "Brenvola", "Brenvola"}));
    ASSERT_EQ(boxes_->seen().size(), 4u);
    // Qt's own question, then the window's "Perfil salvo em".
    EXPECT_NE(boxes_->seen()[0].text.indexOf("perfil.json"), -1)
        << boxes_->seen()[0].text.toStdString();
    EXPECT_TRUE(boxes_->seen()[1].text.startsWith("Perfil salvo em"))
        << boxes_->seen()[1].text.toStdString();
    EXPECT_TRUE(boxes_->seen()[2].text.startsWith("O cartão não foi lido"))
        << boxes_->seen()[2].text.toStdString();
    EXPECT_TRUE(boxes_->seen()[3].text.startsWith("Ainda não há registro"));
    for (std::size_t i = 1; i < boxes_->seen().size(); ++i) {
        EXPECT_EQ(boxes_->seen()[i].buttons, QStringList{"&Fechar"});
    }
}
