// What the series window writes: byte for byte what brenvola-image set
// --profile writes of the same profile on the same starting image, and what
// the device's window saves when the same values are typed into it; a card
// that does not keep what was written, a full card and a read-only one said
// as such.
#include <QMessageBox>
#include <QtTest/QTest>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <unistd.h>

#include "app/run_application.h"
#include "cli_run.h"
#include "image_bytes.h"
#include "lying_card.h"
#include "series_fixture.h"
#include "shell/shell.h"
#include "shown_texts.h"
#include "typing.h"
#include "window/controls.h"
#include "window/unit_visual.h"

using namespace brenvola;

namespace {

const char* const Profile = R"json({
  "Serv0": "gprs.cliente.com.br",
  "Port0": "9000",
  "Serv1": "reserva.cliente.com.br",
  "Port1": "99999",
  "Apn": "zap.vivo.com.br",
  "User": "vivo",
  "Senha": "s3gredo",
  "Pin": "4321",
  "Ilive": 0,
  "Pgm": "Retenção",
  "E2": "Evento ao abrir",
  "Band": "GSM850 PCS (Vivo)",
  "Mode": true
})json";

const QString WrittenAndChecked = QStringLiteral("gravado e conferido: pode retirar o cartão");

// The starting images of the table: what a box of cards may hold.
struct Start {
    const char* name;
    bool exists = true;
    ImageBytes bytes;
    bool readOnly = false;
    const char* result; // the window's row after the write
};

ImageBytes AnotherCustomers() {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "outro.cliente.net");
    PutText(image, Address::Port0, "7000");
    PutText(image, Address::Dns, "8.8.8.8");
    PutText(image, Address::Apn, "claro.com.br");
    PutWord(image, Address::TempoPgm, 30);
    PutBytes(image, 1500, "notas do instalador");
    return image;
}

ImageBytes WithBadValues() {
    ImageBytes image = AnotherCustomers();
    PutBytes(image, Address::Dns, std::string(16, 'x')); // no zero byte
    PutWord(image, Address::Ilive, 500);                 // beyond 99
    PutBytes(image, Address::Band, "\x09");              // beyond the last band
    PutBytes(image, Address::Mode, "\x07");              // neither on nor off
    return image;
}

const Start Starts[] = {
    {"missing", false, {}, false, "gravado e conferido: pode retirar o cartão"},
    {"empty", true, {}, false, "gravado e conferido: pode retirar o cartão"},
    {"erased", true, ErasedImage(), false, "gravado e conferido: pode retirar o cartão"},
    {"another_customers", true, AnotherCustomers(), false,
     "gravado e conferido: pode retirar o cartão"},
    {"bad_values", true, WithBadValues(), false, "gravado e conferido: pode retirar o cartão"},
    {"1120_bytes", true, ImageBytes(1120, 0x20), false,
     "não gravado: não é uma imagem (1120 bytes)"},
    {"read_only", true, AnotherCustomers(), true, "somente leitura"},
};

// A folder made read-only as a write-protected card is: a read-only bind
// mount of it over itself (root), or its modes (anyone else).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
        if (::geteuid() == 0) {
            mounted_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                               nullptr) == 0;
            ok_ = mounted_;
        } else {
            std::filesystem::permissions(folder + "/BRENVOLA.E2P",
                                         std::filesystem::perms::owner_read);
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
            ok_ = true;
        }
    }
    ~ReadOnlyFolder() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    bool ok() const { return ok_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool ok_ = false;
};

class SeriesWriteEquality : public SeriesTest, public testing::WithParamInterface<Start> {
protected:
    std::string Card(const std::string& name) {
        const Start& start = GetParam();
        return start.exists ? MakeCard(name, start.bytes) : MakeCard(name);
    }
};

} // namespace

TEST_P(SeriesWriteEquality, WritesWhatSetWritesOfTheSameProfile) {
    const Start& start = GetParam();
    const std::string profile = WriteProfile("perfil.json", Profile);
    const std::string series = Card("janela");
    const std::string cli = Card("linha-de-comando");
    std::optional<ReadOnlyFolder> seriesLocked, cliLocked;
    if (start.readOnly) {
        seriesLocked.emplace(series);
        cliLocked.emplace(cli);
        ASSERT_TRUE(seriesLocked->ok() && cliLocked->ok()) << "no read-only folder";
    }

    Open();
    ChooseProfile(profile);
    AddCard(series);
    ASSERT_TRUE(WaitUntilRead(series));
    // Whatever it asks, the user confirms.
    AnswerEveryBoxWith("Gravar por cima");
    WriteRow(series);
    EXPECT_TRUE(WaitForResult(series, QString::fromUtf8(start.result)))
        << Cell(series, SeriesWindow::ResultColumn).toStdString();

    const CliResult run = RunCli({"set", "--profile", profile, "--create", ImageIn(cli)});
    const bool written = QString::fromUtf8(start.result) == WrittenAndChecked;
    EXPECT_EQ(run.status, written ? 0 : 1) << run.err;
    EXPECT_EQ(FileExists(ImageIn(series)), FileExists(ImageIn(cli)));
    if (FileExists(ImageIn(cli))) {
        const ImageBytes fromSeries = ReadFileBytes(ImageIn(series));
        const ImageBytes fromCli = ReadFileBytes(ImageIn(cli));
        EXPECT_EQ(fromSeries, fromCli) << FirstDifference(fromCli, fromSeries);
        if (!written) {
            EXPECT_EQ(fromSeries, start.bytes) << "a card refused was changed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SeriesWriteEquality, testing::ValuesIn(Starts),
                         [](const testing::TestParamInfo<Start>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// The same profile without the PIN and the band, which the device's window
// does not show for typing.
const char* const TypedProfile = R"json({
  "Serv0": "gprs.cliente.com.br",
  "Port0": "9000",
  "Serv1": "reserva.cliente.com.br",
  "Port1": "99999",
  "Apn": "zap.vivo.com.br",
  "User": "vivo",
  "Senha": "s3gredo",
  "Ilive": 0,
  "Pgm": "Retenção",
  "E2": "Evento ao abrir",
  "Mode": true
})json";

// Where the device's window would have its image: the card's folder as its
// working folder while it runs.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

class SeriesAgainstWindow : public SeriesWriteEquality {
protected:
    // The device's window on the card's folder, the profile's values typed
    // into its fields as a user types them, and saved.
    void SaveInDevicesWindow(const std::string& folder) {
        InFolder in(folder);
        ShellReset();
        ConnectImageToShell();
        boxes_->clear();
        std::unique_ptr<TFormVisual> form(new TFormVisual);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        const std::pair<TEdit*, const char*> typed[] = {
            {form->EditServ0, "gprs.cliente.com.br"},
            {form->EditPort0, "9000"},
            {form->EditServ1, "reserva.cliente.com.br"},
            {form->EditPort1, "99999"},
            {form->EditApn, "zap.vivo.com.br"},
            {form->EditUser, "vivo"},
            {form->EditSenha, "s3gredo"},
            {form->EditIlive, "0"},
        };
        for (const auto& [field, text] : typed) {
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            TypeText(field, QString::fromUtf8(text));
            QTest::keyClick(field, Qt::Key_Tab);
        }
        const std::pair<TComboBox*, const char*> chosen[] = {
            {form->ComboBoxPgm, "Retenção"},
            {form->ComboBoxE2, "Evento ao abrir"},
        };
        for (const auto& [list, caption] : chosen) {
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            TypeText(list, QString::fromUtf8(caption));
            QTest::keyClick(list, Qt::Key_Tab);
        }
        if (!form->CheckMode->isChecked()) {
            QTest::mouseClick(form->CheckMode, Qt::LeftButton);
        }
        QTest::mouseClick(form->ButtonSalvar, Qt::LeftButton);
        EXPECT_EQ(boxes_->texts().last(), Shown::Saved);
        form.reset();
        ShellReset();
    }
};

} // namespace

TEST_P(SeriesAgainstWindow, WritesWhatTheDevicesWindowSavesOfTheSameValues) {
    const std::string profile = WriteProfile("digitado.json", TypedProfile);
    const std::string series = Card("serie");
    const std::string typed = Card("janela");
    SaveInDevicesWindow(typed);

    Open();
    ChooseProfile(profile);
    AddCard(series);
    ASSERT_TRUE(WaitUntilRead(series));
    AnswerEveryBoxWith("Gravar por cima");
    WriteRow(series);
    ASSERT_TRUE(WaitForResult(series, WrittenAndChecked))
        << Cell(series, SeriesWindow::ResultColumn).toStdString();
    const ImageBytes fromWindow = ReadFileBytes(ImageIn(typed));
    const ImageBytes fromSeries = ReadFileBytes(ImageIn(series));
    EXPECT_EQ(fromSeries, fromWindow) << FirstDifference(fromWindow, fromSeries);
}

// The starting images the device's window writes as a whole image too: it
// extends a short file, and shows its own box for a read-only one.
INSTANTIATE_TEST_SUITE_P(Each, SeriesAgainstWindow, testing::ValuesIn(Starts, Starts + 5),
                         [](const testing::TestParamInfo<Start>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SeriesTest, RewriteOfAnotherCustomersCardTellsWhatItChangedBesidesTheProfile) {
    Open();
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const std::string card = MakeCard("cliente", WithBadValues());
    AddCard(card);
    ASSERT_TRUE(WaitUntilRead(card));
    AnswerEveryBoxWith("Gravar por cima");
    Click(window().writeAllButton);
    ASSERT_TRUE(WaitForResult(card, WrittenAndChecked))
        << Cell(card, SeriesWindow::ResultColumn).toStdString();
    const QStringList notes = Tip(card, SeriesWindow::DetailsColumn).split('\n');
    for (const char* expected : {
             "Porta 2 (Port1): gravado como 65535 (o perfil diz 99999)",
             "Tempo de envio do status de vida em minutos (Ilive): gravado como 10 (o perfil diz "
             "0)",
             "bytes 1500 a 1518, fora das configurações, apagados",
         }) {
        EXPECT_TRUE(notes.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << notes.join('\n').toStdString();
    }
}

TEST_F(SeriesTest, ACardThatDoesNotKeepWhatWasWrittenFailsItsCheckAtTheFirstByteThatDiffers) {
    Open();
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const std::string card = MakeCard("mentiroso", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    {
        // The card takes the image and its sync, and then holds another byte.
        LyingCard lie("BRENVOLA.E2P", 300, 0x5A);
        Click(window().writeAllButton);
        EXPECT_TRUE(WaitForResult(card, "conferência falhou: byte 300"))
            << Cell(card, SeriesWindow::ResultColumn).toStdString();
        EXPECT_TRUE(lie.Lied());
        // The state is what the check read back, whatever a later read
        // through the system's copy of the file says.
        QTest::qWait(300);
        EXPECT_EQ(Cell(card, SeriesWindow::StateColumn), "não guardou o que foi gravado")
            << "byte 300 lies outside every setting";
    }
}

namespace {

// What a write may end in on a card that misbehaves, and what its row says.
struct FailedWrite {
    const char* name;
    ImageWriteOutcome outcome;
    ImageErrorKind error;
    const char* shown;
    const char* recorded; // the record's result
};

const FailedWrite FailedWrites[] = {
    {"pulled_during_the_write", ImageWriteOutcome::NotWritten, ImageErrorKind::Gone,
     "cartão retirado durante a gravação", "not-written"},
    // An I/O error of a card still in its slot is no pull.
    {"input_output_half_written", ImageWriteOutcome::PartlyWritten, ImageErrorKind::InputOutput,
     "a imagem ficou incompleta (erro de leitura ou gravação no cartão): grave de novo",
     "partly-written"},
    {"pulled_half_written", ImageWriteOutcome::PartlyWritten, ImageErrorKind::Gone,
     "cartão retirado durante a gravação: a imagem ficou incompleta, grave de novo",
     "partly-written"},
    {"full", ImageWriteOutcome::NotWritten, ImageErrorKind::NoSpace, "cartão cheio", "not-written"},
    {"write_protected", ImageWriteOutcome::NotTaken, ImageErrorKind::ReadOnly, "somente leitura",
     "not-taken"},
    {"held_by_another_copy", ImageWriteOutcome::NotTaken, ImageErrorKind::InUse, "em uso",
     "not-taken"},
    {"pulled_during_the_check", ImageWriteOutcome::VerifyFailed, ImageErrorKind::Gone,
     "conferência falhou: o cartão foi retirado", "verify-failed"},
};

class SeriesFailedWrite : public SeriesTest, public testing::WithParamInterface<FailedWrite> {};

} // namespace

TEST_P(SeriesFailedWrite, SaysWhatBecameOfTheCardAndRecordsIt) {
    const FailedWrite& failure = GetParam();
    SeriesOptions options = FolderOptions();
    // The card as the system reports it: the write ends as the case says.
    options.writeImage = [failure](const std::string&, const std::vector<SettingChange>&,
                                   const ImageWriteOptions&) {
        ImageWriteResult result;
        result.outcome = failure.outcome;
        result.error = {failure.error, 0};
        return result;
    };
    Open(options);
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const std::string card = MakeCard("cartao", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    Click(window().writeAllButton);
    EXPECT_TRUE(WaitForResult(card, QString::fromUtf8(failure.shown)))
        << Cell(card, SeriesWindow::ResultColumn).toStdString();
    std::ifstream record(RecordPath());
    std::string line;
    ASSERT_TRUE(std::getline(record, line));
    EXPECT_NE(line.find(std::string("\"result\":\"") + failure.recorded + "\""), std::string::npos)
        << line;
}

INSTANTIATE_TEST_SUITE_P(Each, SeriesFailedWrite, testing::ValuesIn(FailedWrites),
                         [](const testing::TestParamInfo<FailedWrite>& info) {
                             return std::string(info.param.name);
                         });

// A card that is really full (a small file system, mounted as root) and one
// pulled before its write began: the same words from the real write.
TEST_F(SeriesTest, AFullCardIsSaidAsFullAndKeepsWhatItHeld) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const std::string card = MakeCard("cheio");
    ASSERT_EQ(::mount("tmpfs", card.c_str(), "tmpfs", 0, "size=16k"), 0) << std::strerror(errno);
    struct Unmount {
        std::string folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{card};
    WriteFileBytes(ImageIn(card), ImageBytes{});
    {
        // Fills whatever is left.
        std::ofstream filler(card + "/fotos.bin", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()) && filler.flush(); ++i) {
        }
    }
    Open();
    ChooseProfile(WriteProfile("perfil.json", Profile));
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "sem imagem"));
    Click(window().writeAllButton);
    EXPECT_TRUE(WaitForResult(card, "cartão cheio"))
        << Cell(card, SeriesWindow::ResultColumn).toStdString();
    EXPECT_EQ(ReadFileBytes(ImageIn(card)), ImageBytes{});
}

TEST_F(SeriesTest, ACardPulledBeforeItsWriteIsSaidAsPulledAndNothingIsMadeInItsPlace) {
    SeriesOptions options = FolderOptions();
    // Pulled between the click and the write.
    options.writeImage = [](const std::string& path, const std::vector<SettingChange>& changes,
                            const ImageWriteOptions& writeOptions) {
        std::filesystem::remove_all(std::filesystem::u8path(path).parent_path());
        return WriteImageChanges(path, changes, writeOptions);
    };
    Open(options);
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const std::string card = MakeCard("retirado", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    Click(window().writeAllButton);
    // The row says so, unless the card's row left first.
    EXPECT_TRUE(WaitUntil([&] {
        return window().WritesRunning() == 0 &&
               (window().RowOf(card) < 0 ||
                Cell(card, SeriesWindow::ResultColumn) == "cartão retirado");
    })) << Cell(card, SeriesWindow::ResultColumn).toStdString();
    EXPECT_FALSE(std::filesystem::exists(card));
    std::ifstream record(RecordPath());
    std::string line;
    ASSERT_TRUE(std::getline(record, line));
    EXPECT_NE(line.find("\"result\":\"not-taken\""), std::string::npos) << line;
}
