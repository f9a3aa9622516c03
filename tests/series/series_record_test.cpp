// The record: one JSON line per write, good or failed, read back as JSON,
// never with a secret's value; named in the window; a record that cannot be
// written is said while the card stays written.
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "cards/card_record.h"
#include "image_bytes.h"
#include "log_request_recorder.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

// The exact bytes count, not only the JSON: one space more changes the digest below. The four keys
// in this order are also what the first test expects under "settings", and the values of Pin and
// Senha are what it searches the record for.
const char* const Profile =
    R"json({"Serv0": "gprs.cliente.com.br", "Port0": "9000", "Pin": "4321", "Senha": "s3gredo"})json";
// sha256sum of the profile's bytes above.
const char* const ProfileSha256 =
    "0e5426fc2a7462718e6bda99eb53df0e1e3e0f90a2c10f8bf42b057e29ca34cf";

// The parser throws on anything but one whole JSON value, so a line cut short, or two objects run
// together on one line, ends the calling test with an exception.
std::vector<nlohmann::json> RecordLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : RecordFileLines(path)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// A file that cannot be opened gives an empty string, so a search that must find nothing proves
// something only after the record's lines have been counted.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const QString WrittenAndChecked = QStringLiteral("gravado e conferido: pode retirar o cartão");

class SeriesRecord : public SeriesTest {};

} // namespace

// Takes three cards through one profile: an erased one, one that already holds other secrets, and
// 5000 bytes that are no card image. The first two must end as "written", the third as
// "not-an-image", and the failed write leaves its line like the others.
TEST_F(SeriesRecord, EveryWriteGoodOrFailedIsOneJsonLineWithoutASecret) {
    Open();
    EXPECT_EQ(window().recordName->text(), QString::fromStdString(RecordPath()));
    ChooseProfile(WriteProfile("cliente.json", Profile));
    // These secrets differ from the profile's, so the search at the end covers the values that
    // were overwritten as well as those that were written.
    ImageBytes old = ErasedImage();
    PutText(old, Address::Pin, "1111");
    PutText(old, Address::Senha, "antiga");
    const std::string good = MakeCard("bom", ErasedImage());
    const std::string other = MakeCard("outro", old);
    const std::string large = MakeCard("grande", ImageBytes(5000, 0x41));
    for (const std::string& card : {good, other, large}) {
        AddCard(card);
        ASSERT_TRUE(WaitUntilRead(card));
    }
    // Set before the first write, so that a box that comes up during any of them finds its answer.
    AnswerEveryBoxWith("Gravar por cima");
    for (const std::string& card : {good, other, large}) {
        WriteRow(card);
        // Each write has ended before the next one starts, which lets the checks below pair
        // lines[i] with cards[i]. An empty cell or "gravando…" is not yet a result; the text of a
        // failure counts as one, so the third card ends its wait too.
        ASSERT_TRUE(WaitUntil([&] {
            return window().WritesRunning() == 0 &&
                   !Cell(card, SeriesWindow::ResultColumn).isEmpty() &&
                   Cell(card, SeriesWindow::ResultColumn) != "gravando…";
        }));
    }
    EXPECT_EQ(Cell(good, SeriesWindow::ResultColumn), WrittenAndChecked);
    EXPECT_EQ(Cell(other, SeriesWindow::ResultColumn), WrittenAndChecked);

    const std::vector<nlohmann::json> lines = RecordLines(RecordPath());
    ASSERT_EQ(lines.size(), 3u) << FileText(RecordPath());
    // Whole seconds and a closing Z: a fraction of a second, or an offset such as +00:00 in place
    // of the Z, does not match.
    const QRegularExpression utcTime("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$");
    const std::string cards[] = {good, other, large};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& line = lines[i];
        SCOPED_TRACE(line.dump());
        // value() with an empty default turns an absent key into a failed comparison here, not
        // into an exception that would hide the remaining checks.
        EXPECT_TRUE(utcTime.match(QString::fromStdString(line.value("time", ""))).hasMatch());
        EXPECT_EQ(line.value("image", ""), ImageIn(cards[i]));
        EXPECT_EQ(line.value("profile", ""), "cliente.json");
        EXPECT_EQ(line.value("profileSha256", ""), ProfileSha256);
    }
    EXPECT_EQ(lines[0].value("result", ""), "written");
    EXPECT_EQ(lines[0]["settings"], nlohmann::json::array({"Serv0", "Port0", "Pin", "Senha"}));
    EXPECT_EQ(lines[1].value("result", ""), "written");
    EXPECT_EQ(lines[2].value("result", ""), "not-an-image");
    // No secret's value, neither the profile's nor the one a card held.
    const std::string record = FileText(RecordPath());
    // Searches the raw text of the whole file, so a secret is found in whatever field it might
    // turn up, also in one this test does not know.
    for (const char* secret : {"4321", "s3gredo", "1111", "antiga"}) {
        EXPECT_EQ(record.find(secret), std::string::npos) << secret;
    }
}

TEST_F(SeriesRecord, ARecordThatCannotBeWrittenIsSaidWhileTheCardStaysWritten) {
    // The record's folder is a file: nothing can be made in it.
    WriteFileBytes(folder_->path() + "/bloqueado", ImageBytes{'x'});
    SeriesOptions options = FolderOptions();
    options.recordPath = QString::fromStdString(folder_->path() + "/bloqueado/gravacoes.jsonl");
    Open(options);
    ChooseProfile(WriteProfile("cliente.json", Profile));
    const std::string card = MakeCard("cartao", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    Click(window().writeAllButton);
    EXPECT_TRUE(WaitForResult(card, WrittenAndChecked))
        << Cell(card, SeriesWindow::ResultColumn).toStdString();
    EXPECT_TRUE(window().recordProblem->isVisible());
    // Only the start and the end are compared; the reason between the parentheses is left open.
    EXPECT_TRUE(window().recordProblem->text().startsWith("O registro não foi gravado ("))
        << window().recordProblem->text().toStdString();
    EXPECT_TRUE(window().recordProblem->text().endsWith("): o cartão está gravado."));
    // Looks at the card's own bytes, so the claim that it was written does not rest on the
    // window's words alone.
    EXPECT_NE(ReadFileBytes(ImageIn(card)), ErasedImage());
}

TEST_F(SeriesRecord, TheRecordChosenIsNamedAndTakesTheNextLines) {
    Open();
    ChooseProfile(WriteProfile("cliente.json", Profile));
    const std::string chosen = folder_->path() + "/outro registro.jsonl";
    {
        // The answer must exist before the click that opens the dialog, and it is asked whether it
        // was used before it goes out of scope.
        FileDialogAnswer answer(QString::fromStdString(chosen));
        Click(window().changeRecordButton);
        ASSERT_TRUE(answer.answered());
    }
    EXPECT_EQ(window().recordName->text(), QString::fromStdString(chosen));
    const std::string card = MakeCard("cartao", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    Click(window().writeAllButton);
    ASSERT_TRUE(WaitForResult(card, WrittenAndChecked));
    EXPECT_EQ(RecordLines(chosen).size(), 1u);
    // Nothing was written before the change, so a file at the first place would mean that the line
    // went there, or to both.
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));
}

TEST_F(SeriesRecord, OpenRecordHandsTheRecordToTheDesktopOnceThereIsOne) {
    LogRequestRecorder desktop;
    Open();
    ChooseProfile(WriteProfile("cliente.json", Profile));
    // No write yet, no record: said, and nothing handed on.
    Click(window().openRecordButton);
    EXPECT_EQ(boxes_->texts(),
              QStringList{"Ainda não há registro: " + QString::fromStdString(RecordPath())});
    EXPECT_TRUE(desktop.requests().isEmpty());

    const std::string card = MakeCard("cartao", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    Click(window().writeAllButton);
    ASSERT_TRUE(WaitForResult(card, WrittenAndChecked));
    Click(window().openRecordButton);
    // Exactly one request: the click made before there was a record must not have left one behind.
    // Asserted, because first() may not be called on an empty list.
    ASSERT_EQ(desktop.requests().size(), 1);
    EXPECT_EQ(desktop.requests().first(),
              QUrl::fromLocalFile(QString::fromStdString(RecordPath())));
}

TEST_F(SeriesRecord, ABoxOfCardsWrittenAtOnceGivesOneWholeLineEach) {
    Open();
    ChooseProfile(WriteProfile("cliente.json", Profile));
    std::vector<std::string> cards;
    for (int i = 1; i <= 12; ++i) {
        cards.push_back(MakeCard("cartao-" + std::to_string(i), ErasedImage()));
        AddCard(cards.back());
    }
    // All twelve are known as erased before the single click, so that one click covers them all.
    for (const std::string& card : cards) {
        ASSERT_TRUE(WaitForState(card, "apagada")) << card;
    }
    Click(window().writeAllButton);
    for (const std::string& card : cards) {
        EXPECT_TRUE(WaitForResult(card, WrittenAndChecked)) << card;
    }
    const std::vector<nlohmann::json> lines = RecordLines(RecordPath());
    ASSERT_EQ(lines.size(), cards.size()) << FileText(RecordPath());
    // The lines may come in any order, so the images are gathered in a set: twelve lines with one
    // card named twice would give only eleven.
    std::set<std::string> images;
    for (const nlohmann::json& line : lines) {
        EXPECT_EQ(line.value("result", ""), "written");
        images.insert(line.value("image", ""));
    }
    EXPECT_EQ(images.size(), cards.size()) << "a card recorded twice, another not at all";
    // The same profile on equally erased images must give equal bytes, so comparing each card with
    // the first shows one that was left half written or mixed with another.
    const ImageBytes first = ReadFileBytes(ImageIn(cards.front()));
    for (const std::string& card : cards) {
        EXPECT_EQ(ReadFileBytes(ImageIn(card)), first) << card;
    }
}

// Every field a record line can carry is named in the manual: a new field
// fails here until man/brenvola-series.1.scd says what it holds.
TEST(SeriesRecordFields, EveryFieldOfALineIsInTheManual) {
    RecordEntry entry;
    entry.label = "CARTAO";
    entry.serial = "1A2B-3C4D";
    entry.imagePath = "/media/ana/CARTAO/BRENVOLA.E2P";
    entry.profileName = "cliente.json";
    entry.profileSha256 = std::string(64, 'a');
    entry.result = "verify-failed";
    entry.settings = {"Serv0"};
    entry.copy = "/home/ana/Documentos/Brenvola/cópias/x.E2P";
    entry.copySha256 = std::string(64, 'b');
    // Made before the error is set and again after it, so that a key which appears in only one of
    // the two lines is still looked up in the manual.
    const nlohmann::json line = nlohmann::json::parse(RecordLine(entry));
    entry.error = "input-output";
    const nlohmann::json failed = nlohmann::json::parse(RecordLine(entry));
    std::ifstream file(std::string(BRENVOLA_SOURCE_DIR) + "/man/brenvola-series.1.scd");
    const std::string manual((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    std::set<std::string> keys;
    for (const nlohmann::json* each : {&line, &failed}) {
        for (auto field = each->begin(); field != each->end(); ++field) {
            keys.insert(field.key());
        }
    }
    // A lower bound: a new key does not fail here but at the search below, while a key that is no
    // longer produced with these values does.
    EXPECT_GE(keys.size(), 13u) << "a field of RecordLine was not filled here";
    for (const std::string& key : keys) {
        // The asterisks are part of the search: "result" as a plain word in the manual's prose
        // does not count, only *result* does. A manual that could not be read is an empty text and
        // fails for each key.
        EXPECT_NE(manual.find('*' + key + '*'), std::string::npos)
            << "the record's field \"" << key
            << "\" is not named in the record's paragraph of man/brenvola-series.1.scd";
    }
}
