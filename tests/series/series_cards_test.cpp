// The cards: folders standing for cards appear with their state and leave;
// the automatic mode writes a blank card and holds one with other values
// until it is confirmed; a card that hangs or another copy of the program
// holding one leaves the window answering.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>

#include "image/image_hold.h"
#include <QtTest/QTest>

#include "cards/card_image_read.h"
#include "image_bytes.h"
#include "saved_image.h"
#include "series/series_wording.h"
#include "series_fixture.h"
#include "written_texts.h"

using namespace brenvola;

namespace {

// Sets three values. The other customer's card below differs in all of them, hence "difere em 3
// configurações" wherever it is added.
const char* const Profile =
    R"json({"Serv0": "gprs.cliente.com.br", "Port0": "9000", "Senha": "s3gredo"})json";

// Another customer's card: other values, the same password.
ImageBytes OtherCustomersCard() {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "outro.cliente.net");
    PutText(image, Address::Port0, "7000");
    PutText(image, Address::Senha, "outra");
    // The profile says nothing about the DNS server, so this value is not counted as a difference
    // and must still be on the card after the overwrite.
    PutText(image, Address::Dns, "8.8.8.8");
    return image;
}

const QString WrittenAndChecked = QStringLiteral("gravado e conferido: pode retirar o cartão");

class SeriesCards : public SeriesTest {
protected:
    // Opens the window with its profile already in place, so that cards added later are compared
    // with it: without a profile there is nothing to be equal to or differ from.
    void OpenWithProfile() {
        Open();
        ChooseProfile(WriteProfile("perfil.json", Profile));
        ASSERT_TRUE(window().HasProfile());
    }
};

} // namespace

TEST_F(SeriesCards, FoldersStandingForCardsAppearWithTheStateOfTheirImageAndLeave) {
    OpenWithProfile();
    // Agrees with the profile in its three settings and carries a DNS server besides, which shows
    // that a value the profile leaves out does not stop a card from counting as equal.
    ImageBytes same = ErasedImage();
    PutText(same, Address::Serv0, "gprs.cliente.com.br");
    PutText(same, Address::Port0, "9000");
    PutText(same, Address::Senha, "s3gredo");
    PutText(same, Address::Dns, "8.8.8.8");
    // An absent optional makes a folder with no image file, while an empty ImageBytes makes a file
    // of zero bytes. Both are expected to read as having no image.
    const struct {
        const char* name;
        std::optional<ImageBytes> image;
        const char* state;
    } cards[] = {
        {"sem-imagem", std::nullopt, "sem imagem"},
        {"vazia", ImageBytes{}, "sem imagem"},
        {"apagada", ErasedImage(), "apagada"},
        {"igual", same, "igual ao perfil"},
        {"outro-cliente", OtherCustomersCard(), "difere em 3 configurações"},
        {"grande", ImageBytes(5000, 0x41), "não é uma imagem (5000 bytes)"},
    };
    for (const auto& card : cards) {
        // The address is taken only when there is an image; a null pointer asks MakeCard for a
        // folder without one.
        const std::string folder = MakeCard(card.name, card.image ? &*card.image : nullptr);
        AddCard(folder);
        EXPECT_TRUE(WaitForState(folder, QString::fromUtf8(card.state)))
            << card.name << ": " << Cell(folder, SeriesWindow::StateColumn).toStdString();
    }
    const std::string other = folder_->path() + "/outro-cliente";
    EXPECT_EQ(Cell(other, SeriesWindow::DetailsColumn), "Servidor 1, Porta 1, Senha");
    const QString tip = Tip(other, SeriesWindow::StateColumn);
    // The tip gives the old and the new value of each difference, except for the password, which
    // is only said to have changed.
    EXPECT_EQ(tip, "Servidor 1: outro.cliente.net → gprs.cliente.com.br\n"
                   "Porta 1: 7000 → 9000\n"
                   "Senha: alterado");

    // A card pulled: its folder goes, and so does its row.
    std::filesystem::remove_all(folder_->path() + "/apagada");
    EXPECT_TRUE(WaitUntil([&] { return window().RowOf(folder_->path() + "/apagada") < 0; }));
    // Six cards were added and one was pulled, so 5 rows remain.
    EXPECT_EQ(window().cardTable->model()->rowCount(), 5);
    // A card's image changed by another program: its row follows.
    WriteFileBytes(ImageIn(folder_->path() + "/igual"), ErasedImage());
    EXPECT_TRUE(WaitForState(folder_->path() + "/igual", "apagada"));
}

// Adds an erased card, a card without an image and another customer's card with the automatic mode
// on. The first two are written unasked; the third waits, untouched, until its row is written by
// hand and the question is answered.
TEST_F(SeriesCards, AutomaticModeWritesABlankCardAndHoldsACardWithOtherValuesForConfirmation) {
    OpenWithProfile();
    window().writeInsertedCheck->setChecked(true);
    const ImageBytes other = OtherCustomersCard();

    const std::string blank = MakeCard("branco", ErasedImage());
    const std::string missing = MakeCard("novo");
    const std::string customer = MakeCard("cliente", other);
    for (const std::string& folder : {blank, missing, customer}) {
        AddCard(folder);
    }
    EXPECT_TRUE(WaitForResult(blank, WrittenAndChecked))
        << Cell(blank, SeriesWindow::ResultColumn).toStdString();
    EXPECT_TRUE(WaitForResult(missing, WrittenAndChecked))
        << Cell(missing, SeriesWindow::ResultColumn).toStdString();
    EXPECT_TRUE(WaitForState(blank, "igual ao perfil"));
    EXPECT_TRUE(WaitForState(missing, "igual ao perfil"));
    EXPECT_TRUE(WaitForResult(customer, "aguardando confirmação: clique em Gravar"));
    // Checked before any click, so that a box counted later can only come from the confirmation.
    EXPECT_TRUE(boxes_->seen().empty()) << "the automatic mode asks nothing";
    EXPECT_EQ(ReadFileBytes(ImageIn(customer)), other) << "never overwritten silently";

    // Confirmed: the box lists what changes; a secret only as changed.
    SelectRow(customer);
    QString asked;
    // Set before the click below, because the question opens inside that click and is answered
    // before it returns.
    boxes_->setWhileOpen([&](QMessageBox& box) {
        asked = box.text();
        for (QAbstractButton* button : box.buttons()) {
            // The & marks the shortcut letter and is part of the button's text, so it has to be in
            // the comparison.
            if (button->text() == "&Gravar por cima") {
                button->click();
            }
        }
    });
    Click(window().writeButton);
    ASSERT_EQ(boxes_->seen().size(), 1u);
    EXPECT_EQ(boxes_->seen()[0].title, "Gravar por cima de outros valores?");
    EXPECT_EQ(boxes_->seen()[0].buttons, (QStringList{"&Gravar por cima", "&Cancelar"}));
    EXPECT_TRUE(asked.contains(QString::fromStdString(
        "O cartão " + customer + " tem outros valores. Gravar o perfil por cima?")));
    EXPECT_TRUE(
        asked.contains("<th align=\"left\">Configuração</th><th align=\"left\">No cartão</th>"
                       "<th align=\"left\">No perfil</th>"));
    EXPECT_TRUE(asked.contains(
        "<tr><td>Servidor 1</td><td>outro.cliente.net</td><td>gprs.cliente.com.br</td></tr>"));
    EXPECT_TRUE(asked.contains("<tr><td>Porta 1</td><td>7000</td><td>9000</td></tr>"));
    EXPECT_TRUE(asked.contains("<tr><td>Senha</td><td>alterado</td><td>alterado</td></tr>"));
    // Neither the password on the card nor the one in the profile may appear, whichever column it
    // would stand in.
    EXPECT_FALSE(asked.contains("outra"));
    EXPECT_FALSE(asked.contains("s3gredo"));
    EXPECT_TRUE(WaitForResult(customer, WrittenAndChecked))
        << Cell(customer, SeriesWindow::ResultColumn).toStdString();
    EXPECT_TRUE(WaitForState(customer, "igual ao perfil"));
    // What the profile does not set, the card keeps (its DNS server).
    SavedSettings expected;
    expected.serv[0] = "gprs.cliente.com.br";
    expected.port[0] = "9000";
    expected.senha = "s3gredo";
    expected.dns = "8.8.8.8";
    EXPECT_EQ(ReadFileBytes(ImageIn(customer)), ImageOf(expected));
    // The customer's card kept its own 8.8.8.8. The two cards that started with no values get the
    // default server instead, so only this field changes between the expected images.
    expected.dns = Written::DefaultDns;
    EXPECT_EQ(ReadFileBytes(ImageIn(blank)), ImageOf(expected));
    EXPECT_EQ(ReadFileBytes(ImageIn(missing)), ImageOf(expected));
}

TEST_F(SeriesCards, CancellingTheConfirmationLeavesTheCardAsItWas) {
    OpenWithProfile();
    const ImageBytes other = OtherCustomersCard();
    const std::string customer = MakeCard("cliente", other);
    AddCard(customer);
    ASSERT_TRUE(WaitForState(customer, "difere em 3 configurações"));
    AnswerEveryBoxWith("Cancelar");
    Click(window().writeAllButton);
    ASSERT_EQ(boxes_->seen().size(), 1u);
    // Gives a write started in spite of the answer time to show itself, as the checks below would
    // pass at once if made too early.
    QTest::qWait(200);
    EXPECT_EQ(window().WritesRunning(), 0);
    EXPECT_EQ(ReadFileBytes(ImageIn(customer)), other);
    // Cancelling is not recorded: with no write attempted, the record file is not even created.
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));
}

namespace {

// A read of a card that does not come back until released: a reader that
// hangs.
struct HangingReader {
    // The lock guards free. The counter is atomic because the test's thread polls it without
    // taking the lock, to learn that another thread has reached the gate.
    std::mutex lock;
    std::condition_variable released;
    bool free = false;
    std::atomic<int> waiting{0};

    // Sets the flag under the lock, so a thread about to wait cannot miss the call. The flag is
    // not reset: whoever arrives later passes straight through.
    void Release() {
        std::lock_guard<std::mutex> hold(lock);
        free = true;
        released.notify_all();
    }
};

} // namespace

TEST_F(SeriesCards, ACardThatHangsTurnsItsRowUnreadableWhileTheWindowKeepsAnswering) {
    // Shared with the function handed to the window, so that the lock and the condition still
    // exist for a read that is waiting when the test's own variables go.
    auto reader = std::make_shared<HangingReader>();
    const std::string hanging = MakeCard("travado", ErasedImage());
    SeriesOptions options = FolderOptions();
    options.cards.readImage = [reader, hanging](const std::string& path) {
        // True only when the path begins with the hanging card's folder; reads of other cards go
        // straight on to ReadCardImage.
        if (path.rfind(hanging, 0) == 0) {
            // Counted before the wait, so a count above zero tells the test that a read has
            // arrived and is being held.
            ++reader->waiting;
            std::unique_lock<std::mutex> hold(reader->lock);
            // The condition is tested on entry and after each wake-up, which covers a release that
            // came first and a wake-up without cause.
            reader->released.wait(hold, [&] { return reader->free; });
        }
        return ReadCardImage(path);
    };
    Open(options);
    ChooseProfile(WriteProfile("perfil.json", Profile));
    // A FIFO as the image: never opened for reading, so it blocks nothing.
    const std::string fifo = MakeCard("fifo");
    ASSERT_EQ(::mkfifo(ImageIn(fifo).c_str(), 0600), 0);
    AddCard(fifo);
    AddCard(hanging);
    ASSERT_TRUE(WaitUntil([&] { return reader->waiting > 0; }));

    // While the read hangs, a timer's event still comes in time.
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        // The wait is allowed 1000 ms but the check below only 100, so a slow window fails with a
        // measured time and a stuck one still ends the loop.
        WaitUntil([&] { return fired; }, 1000);
        EXPECT_LT(clock.elapsed(), 100) << "an event waited for the card";
    }
    EXPECT_TRUE(WaitForState(hanging, "ilegível"));
    EXPECT_EQ(Cell(hanging, SeriesWindow::DetailsColumn), "o cartão não responde");
    EXPECT_FALSE(Cell(fifo, SeriesWindow::StateColumn).isEmpty());
    // Having left the reading state shows that the FIFO was dealt with. An ordinary blocking open
    // for reading would have waited for a writer that never comes.
    EXPECT_NE(Cell(fifo, SeriesWindow::StateColumn), "lendo…");

    // Writing it is refused rather than left waiting.
    WriteRow(hanging);
    EXPECT_EQ(Cell(hanging, SeriesWindow::ResultColumn),
              "não gravado: o cartão ainda não foi lido");
    // An unreadable row is not final: once the card answers again, its state is that of its image.
    reader->Release();
    EXPECT_TRUE(WaitForState(hanging, "apagada"));
}

TEST_F(SeriesCards, AnotherCopyHoldingTheCardMakesTheWriteSayInUseAndLeavesTheImage) {
    OpenWithProfile();
    const std::string card = MakeCard("disputado", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    {
        // The other copy's hold, as its write takes it.
        HeldImage other;
        std::uint8_t image[2048];
        std::uint64_t size = 0;
        // Fatal, because without the hold the write below would simply succeed and show nothing
        // about a card in use.
        ASSERT_FALSE(other.Take(ImageIn(card).c_str(), false, 0, image, size).Failed());
        WriteRow(card);
        EXPECT_TRUE(WaitForResult(card, "em uso"))
            << Cell(card, SeriesWindow::ResultColumn).toStdString();
        // Read while the hold is still in force, so the image is seen as the refused write left
        // it.
        EXPECT_EQ(ReadFileBytes(ImageIn(card)), ErasedImage());
    }
    // Once the other copy is done, the card is written.
    WriteRow(card);
    EXPECT_TRUE(WaitForResult(card, WrittenAndChecked))
        << Cell(card, SeriesWindow::ResultColumn).toStdString();
}

TEST_F(SeriesCards, ClosingDuringAWriteWaitsForItsEnd) {
    // The same gate, this time holding back a write.
    auto gate = std::make_shared<HangingReader>();
    SeriesOptions options = FolderOptions();
    options.writeImage = [gate](const std::string& path, const std::vector<SettingChange>& changes,
                                const ImageWriteOptions& writeOptions) {
        ++gate->waiting;
        std::unique_lock<std::mutex> hold(gate->lock);
        gate->released.wait(hold, [&] { return gate->free; });
        // The real write starts only after the release, so a changed image at the end shows that
        // closing waited for it.
        return WriteImageChanges(path, changes, writeOptions);
    };
    Open(options);
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const std::string card = MakeCard("cartao", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    Click(window().writeAllButton);
    ASSERT_TRUE(WaitUntil([&] { return gate->waiting > 0; }));

    // The request is put off rather than refused: the window stays visible with a message and
    // closes by itself after the release, without a second call to close().
    window().close();
    EXPECT_TRUE(window().isVisible()) << "closed in the middle of a write";
    EXPECT_EQ(
        boxes_->texts(),
        QStringList{"Há cartões sendo gravados: a janela fecha quando as gravações terminarem."});
    gate->Release();
    EXPECT_TRUE(WaitUntil([&] { return !window().isVisible(); }));
    EXPECT_NE(ReadFileBytes(ImageIn(card)), ErasedImage()) << "the write was cut off";
}

namespace {

// The number goes into the server's name, such as cliente2.net, so each card can be recognised in
// the list of the question.
ImageBytes CustomerNumbered(int number) {
    return CustomersCardImage("cliente" + std::to_string(number) + ".net");
}

} // namespace

// One question covers the three customers' cards; the blank one is written without being counted
// in it. The confirmation holds card by card: the one swapped while the list is open is left out
// and the others are still written.
TEST_F(SeriesCards, WritingManyCardsOfOtherCustomersAsksOnceAndWritesOnlyWhatTheListShowed) {
    OpenWithProfile();
    const std::string blank = MakeCard("branco", ErasedImage());
    std::vector<std::string> customers;
    for (int i = 1; i <= 3; ++i) {
        customers.push_back(MakeCard("cliente" + std::to_string(i), CustomerNumbered(i)));
    }
    AddCard(blank);
    for (const std::string& customer : customers) {
        AddCard(customer);
        // Each state is awaited before the next card is added, so that all three have been read
        // when the list is drawn up.
        ASSERT_TRUE(WaitForState(customer, "difere em 3 configurações"));
    }
    // While the list is open, the second customer's card is swapped for a fourth's.
    const ImageBytes fourth = CustomerNumbered(4);
    QString listed;
    QString defaultButton;
    boxes_->setWhileOpen([&](QMessageBox& box) {
        listed = box.text();
        // Copied as text while the box is open, since the button belongs to the box and may not
        // outlive it.
        defaultButton = box.defaultButton() != nullptr ? box.defaultButton()->text() : QString();
        ReplaceImage(customers[1], &fourth);
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == "&Gravar por cima") {
                button->click();
            }
        }
    });
    Click(window().writeAllButton);
    ASSERT_EQ(boxes_->seen().size(), 1u) << "one question for every card";
    // Pressing Enter without reading the list must not overwrite anything.
    EXPECT_EQ(defaultButton, "&Cancelar");
    EXPECT_TRUE(listed.contains("3 cartões têm outros valores")) << listed.toStdString();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(listed.contains(QString::fromStdString("cliente" + std::to_string(i) + ".net")))
            << "card " << i << " not listed";
    }
    for (const std::string& written : {blank, customers[0], customers[2]}) {
        EXPECT_TRUE(WaitForResult(written, WrittenAndChecked))
            << written << ": " << Cell(written, SeriesWindow::ResultColumn).toStdString();
    }
    EXPECT_TRUE(WaitForResult(customers[1], "o cartão mudou: confira de novo"))
        << Cell(customers[1], SeriesWindow::ResultColumn).toStdString();
    EXPECT_EQ(ReadFileBytes(ImageIn(customers[1])), fourth) << "never shown, never written";
}

TEST_F(SeriesCards, WriteWithNothingChosenWritesTheWaitingCardsAndAWaitingCardMadeBlankIsWritten) {
    OpenWithProfile();
    window().writeInsertedCheck->setChecked(true);
    const std::string first = MakeCard("primeiro", CustomerNumbered(1));
    const std::string second = MakeCard("segundo", CustomerNumbered(2));
    const std::string third = MakeCard("terceiro", CustomerNumbered(3));
    for (const std::string& card : {first, second, third}) {
        AddCard(card);
        ASSERT_TRUE(WaitForResult(card, "aguardando confirmação: clique em Gravar"));
    }
    // A waiting card that becomes blank has nothing left to lose.
    const ImageBytes erased = ErasedImage();
    // Takes one of the three out of the waiting ones: it is written without a question, and the
    // number on the button drops from 3 to 2.
    ReplaceImage(third, &erased);
    EXPECT_TRUE(WaitForResult(third, WrittenAndChecked))
        << Cell(third, SeriesWindow::ResultColumn).toStdString();

    // With no row selected, the button acts on the cards that wait and says how many there are. A
    // selection would make it act on the chosen rows.
    EXPECT_FALSE(window().cardTable->selectionModel()->hasSelection());
    EXPECT_EQ(window().writeButton->text(), "&Gravar os que aguardam (2)");
    AnswerEveryBoxWith("Gravar por cima");
    Click(window().writeButton);
    EXPECT_EQ(boxes_->seen().size(), 1u);
    for (const std::string& card : {first, second}) {
        EXPECT_TRUE(WaitForResult(card, WrittenAndChecked))
            << card << ": " << Cell(card, SeriesWindow::ResultColumn).toStdString();
    }
    // With none waiting, the button goes back to its plain text.
    EXPECT_EQ(window().writeButton->text(), "&Gravar");
}

// Every state a row can say is in the manual's list of states: a new state
// fails here until man/brenvola-series.1.scd says it.
TEST(SeriesStates, EveryStateIsWordedAndInTheManual) {
    std::ifstream file(std::string(BRENVOLA_SOURCE_DIR) + "/man/brenvola-series.1.scd");
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function. If the file cannot be opened the text is empty and every search
    // below fails, so a wrong path does not pass.
    std::string manual((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The manual's words run over lines.
    for (char& c : manual) {
        c = c == '\n' ? ' ' : c;
    }
    std::set<QString> seen;
    for (const CardStateKind kind : CardStateKinds) {
        CardState state;
        // Both kinds are set alike, and size and differences get values, so that wordings which
        // use them have something to say.
        state.kind = state.held = kind;
        state.size = 1120;
        state.differences.resize(2);
        const QString text = CardStateText(state);
        EXPECT_FALSE(text.isEmpty()) << "state " << static_cast<int>(kind) << " has no words";
        // The insertion reports false when the text is already there, which is how two states with
        // the same words are caught.
        EXPECT_TRUE(seen.insert(text).second) << text.toStdString() << ": said of two states";
        QString documented = text;
        // The manual writes N for the numbers. The longer one has to go first: replacing "2"
        // beforehand would turn 1120 into 11N0, and "1120" would no longer be found.
        documented.replace(QStringLiteral("1120"), QStringLiteral("N"));
        documented.replace(QStringLiteral("2"), QStringLiteral("N"));
        // The quotation marks are searched for as well, so a state is not taken as documented
        // merely because its words occur within a longer sentence.
        EXPECT_NE(manual.find('"' + documented.toStdString() + '"'), std::string::npos)
            << '"' << documented.toStdString()
            << "\" is not in the states of man/brenvola-series.1.scd";
    }
}

// A folder named as the image is a folder, not a device.
TEST_F(SeriesCards, AFolderNamedAsTheImageIsSaidToBeAFolder) {
    OpenWithProfile();
    const std::string card = MakeCard("pasta");
    std::filesystem::create_directory(std::filesystem::u8path(ImageIn(card)));
    AddCard(card);
    ASSERT_TRUE(WaitUntilRead(card));
    // The reason goes into the details column, so the user learns why there is no image to read
    // though the name is there.
    EXPECT_EQ(Cell(card, SeriesWindow::DetailsColumn), "é uma pasta, não um arquivo");
}
