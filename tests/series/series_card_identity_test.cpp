// A row is one physical card: a result is always about the card in the slot
// now, a confirmation writes only the image it listed, a copy of what is
// overwritten is kept, and the previous customer's secrets go only on
// purpose.
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QMessageBox>
#include <QtTest/QTest>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mount.h>
#include <unistd.h>

#include "image/image_hold.h"
#include "image_bytes.h"
#include "profile/image_write.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

// Sets only a server and a port. Another customer's image therefore differs in 2 settings, and
// since no password is set here, what becomes of the old one depends on the clearing choice alone.
const char* const Profile = R"json({"Serv0": "gprs.cliente.com.br", "Port0": "9000"})json";

const QString WrittenAndChecked = QStringLiteral("gravado e conferido: pode retirar o cartão");
const QString WaitingForConfirmation = QStringLiteral("aguardando confirmação: clique em Gravar");
const QString CardChanged = QStringLiteral("o cartão mudou: confira de novo");

bool Has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

// What the image of a written card is replaced by, and what its row then says.
struct Replacement {
    // Goes into the test's name, so it keeps to letters and underscores.
    const char* name;
    enum { Erased, Customer, Short, Removed } kind;
    const char* result; // the row's result once the new card is seen
    int records;        // record lines by then: a blank card is written again
};

// The first write leaves one record line. An erased or missing image leaves nothing to lose, so
// the automatic mode writes again and the count becomes 2. Another customer's image waits for the
// user and a file of the wrong size is not written, so both stay at 1.
const Replacement Replacements[] = {
    {"erased", Replacement::Erased, "gravado e conferido: pode retirar o cartão", 2},
    {"another_customers", Replacement::Customer, "aguardando confirmação: clique em Gravar", 1},
    {"not_an_image", Replacement::Short, "", 1},
    {"removed", Replacement::Removed, "gravado e conferido: pode retirar o cartão", 2},
};

class SeriesCardSwapped : public SeriesTest, public testing::WithParamInterface<Replacement> {};

} // namespace

// Lets a first write finish, so that the row already carries a result, then changes the image
// under it. The result has to follow the new image: it is renewed, turned into a request to
// confirm, or emptied.
TEST_P(SeriesCardSwapped, AfterAWriteTheRowTellsOfTheCardInTheSlotNow) {
    const Replacement& replacement = GetParam();
    Open();
    ChooseProfile(WriteProfile("perfil.json", Profile));
    window().writeInsertedCheck->setChecked(true);
    const std::string card = MakeCard("leitora", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForResult(card, WrittenAndChecked));
    ASSERT_EQ(RecordFileLines(RecordPath()).size(), 1u);

    // Both images are made before the switch because the customer's one is compared with the card
    // again at the end of the test.
    const ImageBytes customer = CustomersCardImage("outro.cliente.net", "outra");
    const ImageBytes shortFile(1120, 0x41);
    switch (replacement.kind) {
    case Replacement::Erased: {
        const ImageBytes erased = ErasedImage();
        ReplaceImage(card, &erased);
        break;
    }
    case Replacement::Customer:
        ReplaceImage(card, &customer);
        break;
    case Replacement::Short:
        ReplaceImage(card, &shortFile);
        break;
    case Replacement::Removed:
        ReplaceImage(card, nullptr);
        break;
    }
    // This row ends with an empty result, which says little by itself, so the state is awaited
    // too: it shows that the new file was read and its size reported.
    if (replacement.kind == Replacement::Short) {
        EXPECT_TRUE(WaitForState(card, "não é uma imagem (1120 bytes)"));
    }
    EXPECT_TRUE(WaitUntil([&] {
        // The text alone would not do: for an erased card the expected result is the same as the
        // one the first write left. The record count tells them apart, since it reaches 2 only
        // after the second write.
        return window().WritesRunning() == 0 &&
               Cell(card, SeriesWindow::ResultColumn) == QString::fromUtf8(replacement.result) &&
               RecordFileLines(RecordPath()).size() ==
                   static_cast<std::size_t>(replacement.records);
    })) << "result: "
        << Cell(card, SeriesWindow::ResultColumn).toStdString()
        << ", record lines: " << RecordFileLines(RecordPath()).size();
    if (replacement.kind == Replacement::Customer) {
        EXPECT_EQ(ReadFileBytes(ImageIn(card)), customer) << "never overwritten unasked";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SeriesCardSwapped, testing::ValuesIn(Replacements),
                         [](const testing::TestParamInfo<Replacement>& info) {
                             return std::string(info.param.name);
                         });

// The write is tied to the image whose values were listed. When the card holds something else by
// the time of the confirmation, the row says so and the image is left as found.
TEST_F(SeriesTest, AConfirmedWriteFindingAnotherImageThanShownWritesNothing) {
    Open();
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const ImageBytes second = CustomersCardImage("segundo.cliente.net", "segunda");
    const ImageBytes third = CustomersCardImage("terceiro.cliente.net", "terceira");
    const std::string card = MakeCard("leitora", second);
    AddCard(card);
    ASSERT_TRUE(WaitUntilRead(card));
    // While the box lists the second customer's values, the third's card
    // takes its place; then the user confirms.
    boxes_->setWhileOpen([&](QMessageBox& box) {
        // The swap comes before the click, so the confirmation is given for a list that no longer
        // fits the card. The other way round, the write could start on the image that was shown.
        ReplaceImage(card, &third);
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == "&Gravar por cima") {
                button->click();
            }
        }
    });
    WriteRow(card);
    EXPECT_TRUE(WaitUntil([&] {
        return window().WritesRunning() == 0 &&
               Cell(card, SeriesWindow::ResultColumn) == CardChanged;
    })) << Cell(card, SeriesWindow::ResultColumn).toStdString();
    EXPECT_EQ(ReadFileBytes(ImageIn(card)), third) << "the third card was never shown";
    const std::vector<std::string> lines = RecordFileLines(RecordPath());
    // A write that was refused is recorded too, with "changed" as its result, so one line is
    // expected here rather than none.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "\"result\":\"changed\"")) << lines[0];
    EXPECT_FALSE(Has(lines[0], "\"copy\"")) << "nothing overwritten, nothing to keep";
}

// Runs the same overwrite twice, once clearing the previous customer's secrets and once keeping
// them. The question, the record and the copy are checked alike in both rounds; only the password
// left on the card differs.
TEST_F(SeriesTest, OverwritingAnotherCustomersCardKeepsACopyAndClearsTheirSecretsUnlessKept) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "secrets kept" : "secrets cleared");
        Open();
        ChooseProfile(WriteProfile("perfil.json", Profile));
        const ImageBytes other = CustomersCardImage("outro.cliente.net", "outra");
        // Each round uses a folder of its own, so the second does not start from a card the first
        // has already written.
        const std::string card = MakeCard(keep ? "mantidos" : "apagados", other);
        AddCard(card);
        ASSERT_TRUE(WaitUntilRead(card));
        QString listed;
        boxes_->setWhileOpen([&](QMessageBox& box) {
            listed = box.text();
            // If the box had no such check box, nothing would be set and both rounds would behave
            // alike. The password check below would then fail in one of them, so a missing box
            // does not go unnoticed.
            if (auto* clear = box.findChild<QCheckBox*>(QStringLiteral("clearSecretsCheck"))) {
                clear->setChecked(!keep);
            }
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == "&Gravar por cima") {
                    button->click();
                }
            }
        });
        WriteRow(card);
        ASSERT_TRUE(WaitForResult(card, WrittenAndChecked))
            << Cell(card, SeriesWindow::ResultColumn).toStdString();
        EXPECT_TRUE(listed.contains("PIN ou senha do cliente anterior")) << listed.toStdString();
        EXPECT_FALSE(listed.contains("outra")) << "a secret is never shown";

        const ImageBytes now = ReadFileBytes(ImageIn(card));
        // "outra" is five bytes long, so the five bytes from Senha on are the whole old password.
        // They must still spell it when keep is true and must not when keep is false.
        ImageBytes password(now.begin() + Address::Senha, now.begin() + Address::Senha + 5);
        EXPECT_EQ(std::string(password.begin(), password.end()) == "outra", keep);

        const std::vector<std::string> lines = RecordFileLines(RecordPath());
        ASSERT_FALSE(lines.empty());
        // Takes the last line, as lines are added at the end: the one for this round's write.
        const std::string& line = lines.back();
        EXPECT_TRUE(Has(line, "\"copy\":")) << line;
        EXPECT_TRUE(Has(line, "\"copySha256\":\"")) << line;
        EXPECT_FALSE(Has(line, "outra")) << "no secret in the record";
        // The copy is the card's image as it was, beside the record.
        const auto copies = std::filesystem::u8path(RecordPath()).parent_path() / u8"cópias";
        std::vector<ImageBytes> kept;
        // The order of a directory listing is not defined, so the copies are collected and
        // searched instead of being picked by position.
        for (const auto& entry : std::filesystem::directory_iterator(copies)) {
            kept.push_back(ReadFileBytes(entry.path().u8string()));
            // The mask leaves only the bits of group and others. Mode 0600 gives none and passes;
            // 0640 leaves the group's read bit and fails.
            EXPECT_EQ(std::filesystem::status(entry.path()).permissions() &
                          (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                      std::filesystem::perms::none)
                << "a copy holds a PIN: its owner's only";
        }
        EXPECT_NE(std::find(kept.begin(), kept.end(), other), kept.end());
        // Ends the round without a window, so that the next Open starts from a new one and no
        // earlier rows carry over.
        delete window_.data();
    }
}

// An empty Serv0 that is written out is refused even though Serv1 has a value, while a profile
// without the key is accepted. Messages count from one, so Serv0 is called "Servidor 1" there.
TEST_F(SeriesTest, AProfileThatNoCardCouldTakeIsRefusedWhenOpened) {
    Open();
    ChooseProfile(WriteProfile(
        "vazio.json", R"json({"Serv0": "", "Serv1": "b.cliente.com.br", "Port1": "9000"})json"));
    EXPECT_FALSE(window().HasProfile());
    EXPECT_TRUE(
        window().profileProblem->text().contains(QString::fromUtf8("Servidor 1 é obrigatório")))
        << window().profileProblem->text().toStdString();
    EXPECT_FALSE(window().writeAllButton->isEnabled());
    // A profile that leaves the servers to the card is no such profile.
    ChooseProfile(WriteProfile("apn.json", R"json({"Apn": "zap.vivo.com.br"})json"));
    EXPECT_TRUE(window().HasProfile()) << window().profileProblem->text().toStdString();
}

// A card reader's folder that one card after another is mounted on (a
// small file system each, as root): each card is a card of its own, and the
// empty reader is no card.
TEST_F(SeriesTest, CardsMountedOneAfterAnotherOnOneReaderAreEachWrittenAndTheEmptyReaderIsNone) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a file system needs root";
    }
    const std::string reader = MakeCard("leitora");
    // Unmounts on every way out of the test, including a fatal assertion. MNT_DETACH lets go of
    // the folder even while a file on it is open, and the result is ignored because nothing may be
    // mounted by then.
    struct Unmount {
        std::string folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{reader};
    // A card comes whole, its image already on it: a file system mounted
    // aside, filled, then bound onto the reader's folder.
    const std::string aside = MakeCard("preparo");
    const Unmount unmountAside{aside};
    const auto insert = [&] {
        ::umount2(aside.c_str(), MNT_DETACH); // the card before, if any
        // A new file system each time, so the second card shares no files with the first; they
        // have only the reader's folder in common.
        ASSERT_EQ(::mount("tmpfs", aside.c_str(), "tmpfs", 0, "size=64k"), 0)
            << std::strerror(errno);
        WriteFileBytes(ImageIn(aside), ErasedImage());
        // The bind shows the filled file system in one step. Mounting an empty one here and
        // writing the image afterwards would leave a moment in which the window sees a card
        // without an image, which the automatic mode would write.
        ASSERT_EQ(::mount(aside.c_str(), reader.c_str(), nullptr, MS_BIND, nullptr), 0)
            << std::strerror(errno);
    };
    insert();
    Open();
    ChooseProfile(WriteProfile("perfil.json", Profile));
    window().writeInsertedCheck->setChecked(true);
    AddCard(reader);
    ASSERT_TRUE(WaitForResult(reader, WrittenAndChecked));

    // Unmounts without MNT_DETACH on purpose: this fails with "busy" if a file on the card is
    // still open, so it also shows that the window has let go of a card it calls ready to remove.
    ASSERT_EQ(::umount2(reader.c_str(), 0), 0) << std::strerror(errno);
    EXPECT_TRUE(WaitForState(reader, "nenhum cartão na leitora"))
        << Cell(reader, SeriesWindow::StateColumn).toStdString();
    EXPECT_EQ(Cell(reader, SeriesWindow::ResultColumn), "") << "a result of a card not there";
    // With the card gone, this path lies in the plain folder under the mount point. The automatic
    // mode is still on, so an empty reader taken for a blank card would get an image here.
    EXPECT_FALSE(std::filesystem::exists(ImageIn(reader))) << "the empty reader was written";

    insert(); // the next card of the box, erased
    // The row was emptied when the reader was, so the result seen now belongs to the second card,
    // and the second record line confirms a write of its own.
    EXPECT_TRUE(WaitUntil([&] {
        return window().WritesRunning() == 0 &&
               Cell(reader, SeriesWindow::ResultColumn) == WrittenAndChecked &&
               RecordFileLines(RecordPath()).size() == 2;
    })) << Cell(reader, SeriesWindow::ResultColumn).toStdString();
    EXPECT_NE(ReadFileBytes(ImageIn(reader)), ErasedImage()) << "the second card was not written";
    EXPECT_EQ(window().cardRows->Count(), 1) << "one reader, one row";
}

// A card pulled in the middle of its write: its row stays, greyed, saying so,
// until the card comes back (then it is read) or the user clears it.
TEST_F(SeriesTest, ACardPulledDuringItsWriteKeepsAGreyedRowUntilItComesBackOrIsCleared) {
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "the card comes back" : "the row is cleared");
        SeriesOptions options = FolderOptions();
        // Half written, then the card goes: the write fails in the medium.
        options.writeImage = [](const std::string& path, const std::vector<SettingChange>&,
                                const ImageWriteOptions&) {
            // The image lies directly in the card's folder, so its parent is the whole card.
            std::filesystem::remove_all(std::filesystem::u8path(path).parent_path());
            // Keeps the write running after the folder has gone, which gives the window time to
            // look at its list and find the card missing in the middle of a write.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ImageWriteResult result;
            result.outcome = ImageWriteOutcome::PartlyWritten;
            result.error = {ImageErrorKind::Gone, 0};
            return result;
        };
        Open(options);
        ChooseProfile(WriteProfile("perfil.json", Profile));
        const std::string card = MakeCard(comesBack ? "volta" : "some", ErasedImage());
        AddCard(card);
        // The state must be known before the click, since a card that has not been read yet is
        // refused instead of written.
        ASSERT_TRUE(WaitForState(card, "apagada"));
        SelectRow(card);
        Click(window().writeButton);
        const QString pulled = QStringLiteral(
            "cartão retirado durante a gravação: pode estar incompleto, grave de novo");
        ASSERT_TRUE(WaitUntil([&] {
            return window().WritesRunning() == 0 &&
                   Cell(card, SeriesWindow::ResultColumn) == pulled;
        })) << Cell(card, SeriesWindow::ResultColumn).toStdString();
        QTest::qWait(300); // a few looks: the row stays
        EXPECT_EQ(Cell(card, SeriesWindow::StateColumn), "retirado");
        const QModelIndex cell =
            window().cardTable->model()->index(window().RowOf(card), SeriesWindow::PlaceColumn);
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(),
                  QApplication::palette().color(QPalette::Disabled, QPalette::Text))
            << "not greyed (the result cell keeps its tint and sign)";
        EXPECT_TRUE(window().clearPulledButton->isEnabled());
        if (comesBack) {
            // The same name makes the same path, so the card returns to its old row. It now holds
            // another customer's image, and the 2 differences can only come from a new read.
            MakeCard("volta", CustomersCardImage("outro.cliente.net", "outra"));
            EXPECT_TRUE(WaitForState(card, "difere em 2 configurações"))
                << Cell(card, SeriesWindow::StateColumn).toStdString();
            EXPECT_EQ(Cell(card, SeriesWindow::ResultColumn), "");
        } else {
            Click(window().clearPulledButton);
            // RowOf answers below zero when there is no row for the place. With no pulled row
            // left, the button has nothing to clear and is disabled again.
            EXPECT_LT(window().RowOf(card), 0);
            EXPECT_FALSE(window().clearPulledButton->isEnabled());
        }
        delete window_.data();
    }
}

// The window's own write holds the card's image: while it does, the card is
// not "em uso por outro programa", and afterwards it is read again.
TEST_F(SeriesTest, TheWindowsOwnWriteIsNeverAnotherProgramsUse) {
    SeriesOptions options = FolderOptions();
    options.writeImage = [](const std::string& path, const std::vector<SettingChange>& changes,
                            const ImageWriteOptions& writeOptions) {
        {
            // Held for many looks of the list, as a slow card is.
            HeldImage held;
            std::uint8_t image[ImageSize];
            std::uint64_t size = 0;
            // Waits only if the hold was taken; without one there would be nothing for the list to
            // run into.
            if (!held.Take(path.c_str(), false, 0, image, size).Failed()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
            }
        }
        // The hold ended with the block above. It has to be gone by now, because a write that
        // finds the image held by someone else reports it as in use.
        return WriteImageChanges(path, changes, writeOptions);
    };
    Open(options);
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const std::string card = MakeCard("lenta", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    SelectRow(card);
    Click(window().writeButton);
    std::vector<QString> seen;
    ASSERT_TRUE(WaitUntil([&] {
        const QString state = Cell(card, SeriesWindow::StateColumn);
        // Each poll also notes the state, but only when it differs from the last one noted, so the
        // list holds the sequence of changes and not one entry per poll.
        if (seen.empty() || seen.back() != state) {
            seen.push_back(state);
        }
        return window().WritesRunning() == 0 &&
               Cell(card, SeriesWindow::ResultColumn) == WrittenAndChecked;
    })) << Cell(card, SeriesWindow::ResultColumn).toStdString();
    // Checks every state noted on the way, since a wrong one could show for a moment and be gone
    // by the time the result appears.
    for (const QString& state : seen) {
        EXPECT_EQ(state.indexOf(QStringLiteral("em uso")), -1) << state.toStdString();
    }
    EXPECT_TRUE(WaitForState(card, "igual ao perfil"))
        << Cell(card, SeriesWindow::StateColumn).toStdString();
}
