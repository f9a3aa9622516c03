// show through the built program: the window's view of an image, as a table
// or as a profile, and files it only reads.
#include "cli_run.h"
#include "image/image_layout.h"
#include "profile_json.h"
#include "saved_image.h"
#include "window_texts.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace brenvola;

namespace {

// Every setting away from its default, with Windows-1252 accents.
ImageBytes FullImage() {
    SavedSettings full;
    full.serv[0] = "srv.example";
    full.port[0] = "5000";
    full.serv[1] = "b.example";
    full.port[1] = "70000"; // shown as held: only leaving the field caps it
    full.dns = "10.0.0.53";
    full.pin = "1234";
    full.user = "Jos\xE9";
    full.senha = "p\xE4ss\x80";
    full.ilive = 99;
    full.tempoPgm = 999;
    full.pgm = 1;
    full.e1 = 1;
    full.band = 4;
    full.apn = "zap.vivo.com.br";
    full.mode = 0x31;
    return ImageOf(full);
}

// FullImage's settings as show --json prints them; every text not named
// here is empty.
const std::pair<const char*, const char*> FullJsonValues[] = {
    {"Serv0", "\"srv.example\""},
    {"Serv1", "\"b.example\""},
    {"Port0", "\"5000\""},
    {"Port1", "\"70000\""},
    {"Dns", "\"10.0.0.53\""},
    {"Pin", "\"1234\""},
    {"User", "\"José\""},
    {"Senha", "\"päss€\""},
    {"Ilive", "99"},
    {"TempoPgm", "999"},
    {"Pgm", "\"Retenção\""},
    {"E1", "\"Evento ao abrir\""},
    {"E2", "\"Evento ao fechar\""},
    {"Band", "\"GSM850 PCS (Vivo)\""},
    {"Apn", "\"zap.vivo.com.br\""},
    {"Mode", "true"},
};

// The whole profile: every setting of the device's memory map in address
// order.
std::string FullJson() {
    return ProfileJsonOf(FullJsonValues, "tests/cli/show_test.cpp, FullJsonValues");
}

TEST_F(CliTest, ShowJsonWithSecretsIsTheWholeProfile) {
    WriteFileBytes("card.e2p", FullImage());
    const CliResult run = RunCli({"show", "--json", "--secrets", "card.e2p"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, FullJson())
        << "every setting of tests/support/device_memory.json, in address order";
    EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, ShowJsonLeavesPinAndSenhaOutUnlessAsked) {
    WriteFileBytes("card.e2p", FullImage());
    const CliResult run = RunCli({"show", "--json", "card.e2p"});
    EXPECT_EQ(run.status, 0);
    std::string expected = FullJson();
    for (const char* secret : {"  \"Pin\": \"1234\",\n", "  \"Senha\": \"päss€\",\n"}) {
        expected.erase(expected.find(secret), std::string(secret).size());
    }
    EXPECT_EQ(run.out, expected);
}

// The table: one row per setting in the window's order, with its label.
TEST_F(CliTest, ShowTableHasEveryLabelAndValue) {
    WriteFileBytes("card.e2p", FullImage());
    const CliResult run = RunCli({"show", "card.e2p"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    // The header and one line per setting; a saved image has no erased field.
    ASSERT_EQ(lines.size(), std::size(WindowText::All::Caption) + 1)
        << run.out << "tests/support/window_texts.json: give every setting its caption";
    // Name, label, value, in that order on each line, in the window's order
    // (window_texts.json's); the label is the window's caption. A text not
    // named in shownValues is empty.
    const std::pair<const char*, const char*> shownValues[] = {
        {"Serv0", "srv.example"},      {"Port0", "5000"},
        {"Serv1", "b.example"},        {"Port1", "70000"},
        {"Dns", "10.0.0.53"},          {"Ilive", "99"},
        {"Band", "GSM850 PCS (Vivo)"}, {"Pin", "(hidden)"},
        {"Apn", "zap.vivo.com.br"},    {"User", "José"},
        {"Senha", "(hidden)"},         {"Mode", "on"},
        {"Pgm", "Retenção"},           {"TempoPgm", "999"},
        {"E1", "Evento ao abrir"},     {"E2", "Evento ao fechar"},
    };
    std::vector<std::vector<std::string>> rows;
    for (const WindowText::NamedText& caption : WindowText::All::Caption) {
        rows.push_back({caption.key, caption.text});
        for (const auto& [name, shown] : shownValues) {
            if (std::string(name) == caption.key) {
                rows.back().push_back(shown);
            }
        }
    }
    // Compared by the settings' names first, so that a setting added,
    // removed or moved is named.
    std::vector<std::string> shownNames;
    std::vector<std::string> expectedNames;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        shownNames.push_back(lines[i + 1].substr(0, lines[i + 1].find(' ')));
        expectedNames.push_back(rows[i].front());
    }
    ASSERT_EQ(shownNames, expectedNames)
        << "show's table is not in the window's order of tests/support/window_texts.json";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& line = lines[i + 1];
        std::size_t at = 0;
        for (const std::string& part : rows[i]) {
            at = line.find(part, at);
            ASSERT_NE(at, std::string::npos) << "\"" << part << "\" in: " << line;
            at += part.size();
        }
    }
    EXPECT_EQ(run.out.find("1234"), std::string::npos);
    EXPECT_EQ(run.out.find("päss"), std::string::npos);

    const CliResult secrets = RunCli({"show", "--secrets", "card.e2p"});
    EXPECT_NE(secrets.out.find("1234"), std::string::npos);
    EXPECT_NE(secrets.out.find("päss€"), std::string::npos);
}

// What a load replaces, and why.
struct ReplacedCase {
    const char* name;
    void (*craft)(ImageBytes&);
    const char* jsonValue;        // the replacement as show --json prints it
    std::vector<std::string> why; // parts of the note
};

class ShowReplaced : public CliTest, public testing::WithParamInterface<ReplacedCase> {};

TEST_P(ShowReplaced, TheDefaultIsShownWithWhatTheImageHolds) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "s");
    PutText(image, Address::Port0, "1");
    GetParam().craft(image);
    WriteFileBytes("card.e2p", image);
    const CliResult table = RunCli({"show", "card.e2p"});
    EXPECT_EQ(table.status, 0);
    const std::size_t notes = table.out.find("Replaced by the load's defaults:\n");
    ASSERT_NE(notes, std::string::npos) << table.out;
    for (const std::string& part : GetParam().why) {
        EXPECT_NE(table.out.find(part, notes), std::string::npos) << part << " in " << table.out;
    }
    const CliResult json = RunCli({"show", "--json", "card.e2p"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find(GetParam().jsonValue), std::string::npos) << json.out;
    for (const std::string& part : GetParam().why) {
        EXPECT_NE(json.err.find(part), std::string::npos) << part << " in " << json.err;
    }
}

// clang-format off
const ReplacedCase ReplacedCases[] = {
    {"unterminated address", [](ImageBytes& i) { PutBytes(i, Address::Serv1, std::string(41, 'q')); },
     "\"Serv1\": \"\"", {"Serv1: unterminated text", "41 bytes", "qqqq"}},
    {"unterminated DNS", [](ImageBytes& i) { PutBytes(i, Address::Dns, std::string(16, '9')); },
     "\"Dns\": \"208.67.222.222\"", {"Dns: unterminated text", "9999"}},
    {"keep-alive zero", [](ImageBytes& i) { PutWord(i, Address::Ilive, 0); },
     "\"Ilive\": 10", {"Ilive: out of range", "holds 0", "1 to 99"}},
    {"keep-alive 100", [](ImageBytes& i) { PutWord(i, Address::Ilive, 100); },
     "\"Ilive\": 10", {"Ilive: out of range", "holds 100"}},
    {"relay time 1000", [](ImageBytes& i) { PutWord(i, Address::TempoPgm, 1000); },
     "\"TempoPgm\": 1", {"TempoPgm: out of range", "holds 1000", "1 to 999"}},
    {"band 5", [](ImageBytes& i) { i[Address::Band] = 5; },
     "\"Band\": \"PGSM\"", {"Band: unknown list position", "holds 5"}},
    {"relay mode 2", [](ImageBytes& i) { i[Address::Pgm] = 2; },
     "\"Pgm\": \"Pulso\"", {"Pgm: unknown list position", "holds 2"}},
    {"mode byte 0x00", [](ImageBytes& i) { i[Address::Mode] = 0x00; },
     "\"Mode\": false", {"Mode", "0x00", "neither 0x30 nor 0x31"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ShowReplaced, testing::ValuesIn(ReplacedCases), NamedCase());

// A secret's bytes stay hidden in the note too.
TEST_F(CliTest, ShowDoesNotTellAnUnterminatedPassword) {
    ImageBytes image = ErasedImage();
    PutBytes(image, Address::Senha, "topsecret-topsec");
    WriteFileBytes("card.e2p", image);
    const CliResult run = RunCli({"show", "card.e2p"});
    EXPECT_NE(run.out.find("Senha: unterminated text"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("topsecret"), std::string::npos) << run.out;
}

// Control characters in an image cannot drive the terminal.
TEST_F(CliTest, ShowEscapesControlCharacters) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Apn, "a\x1b[2Jb\nc\\");
    WriteFileBytes("card.e2p", image);
    const CliResult run = RunCli({"show", "card.e2p"});
    EXPECT_NE(run.out.find("a\\x1B[2Jb\\nc\\\\"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

// JSON escapes every control character: C0 (the library's own), DEL and the
// bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D that the image keeps as C1 controls.
TEST_F(CliTest, ShowJsonEscapesDeleteAndC1Controls) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Apn, "a\x90\x9D\x7F\x1B\x80");
    WriteFileBytes("card.e2p", image);
    const CliResult run = RunCli({"show", "--json", "card.e2p"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"Apn\": \"a\\u0090\\u009d\\u007f\\u001b\u20AC\""), std::string::npos)
        << run.out;
    for (const char* raw : {"\xC2\x90", "\xC2\x9D", "\x7F", "\x1B"}) {
        EXPECT_EQ(run.out.find(raw), std::string::npos);
    }
}

// A value that starts or ends with blanks is quoted, so that it is seen.
TEST_F(CliTest, ShowQuotesValuesWithOuterBlanks) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv1, "   ");
    PutText(image, Address::Apn, " zap");
    PutText(image, Address::User, "in side");
    WriteFileBytes("card.e2p", image);
    const std::vector<std::string> lines = Lines(RunCli({"show", "card.e2p"}).out);
    const auto row = [&lines](const std::string& name) {
        for (const std::string& line : lines) {
            if (line.rfind(name + " ", 0) == 0) {
                return line;
            }
        }
        return std::string();
    };
    EXPECT_EQ(row("Serv1").substr(row("Serv1").size() - 5), "\"   \"");
    EXPECT_EQ(row("Apn").substr(row("Apn").size() - 6), "\" zap\"");
    EXPECT_EQ(row("User").substr(row("User").size() - 8), " in side");
}

// Several cards in one run: a table under each name, or one JSON object per
// line with its file; a file that cannot be read does not stop the others.
TEST_F(CliTest, ShowSeveralFiles) {
    ImageBytes a = ErasedImage();
    PutText(a, Address::Apn, "apn.a");
    WriteFileBytes("a.e2p", a);
    ImageBytes b = ErasedImage();
    PutText(b, Address::Apn, "apn.b");
    WriteFileBytes("b.e2p", b);

    const CliResult table = RunCli({"show", "a.e2p", "missing.e2p", "b.e2p"});
    EXPECT_EQ(table.status, 2);
    EXPECT_EQ(table.err, "brenvola-image: missing.e2p: No such file or directory\n");
    const std::size_t headA = table.out.find("==> a.e2p <==\n");
    const std::size_t headB = table.out.find("\n==> b.e2p <==\n");
    ASSERT_EQ(headA, 0u) << table.out;
    ASSERT_NE(headB, std::string::npos) << table.out;
    EXPECT_NE(table.out.find("apn.a"), std::string::npos);
    EXPECT_GT(table.out.find("apn.b"), headB);

    const CliResult json = RunCli({"show", "--json", "a.e2p", "b.e2p"});
    EXPECT_EQ(json.status, 0);
    const std::vector<std::string> lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 2u) << json.out;
    EXPECT_EQ(lines[0].rfind("{\"file\":\"a.e2p\",\"Serv0\":\"\",", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"Apn\":\"apn.a\""), std::string::npos);
    EXPECT_EQ(lines[1].rfind("{\"file\":\"b.e2p\",", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("\"Apn\":\"apn.b\""), std::string::npos);
}

// show, check and diff only read: a missing, empty or short file stays so.
struct ReadOnlyCase {
    const char* name;
    std::vector<std::string> args;
    int status;
};

class OnlyReads : public CliTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(OnlyReads, NeverCreatesOrExtendsAFile) {
    WriteFileBytes("empty.e2p", {});
    ImageBytes shortImage = ErasedImage();
    shortImage.resize(100);
    WriteFileBytes("short.e2p", shortImage);
    const CliResult run = RunCli(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_FALSE(FileExists("missing.e2p"));
    EXPECT_FALSE(FileExists("BRENVOLA.E2P"));
    EXPECT_TRUE(ReadFileBytes("empty.e2p").empty());
    EXPECT_TRUE(ReadFileBytes("short.e2p") == shortImage);
}

// clang-format off
const ReadOnlyCase ReadOnlyCases[] = {
    {"show missing", {"show", "missing.e2p"}, 2},
    {"show several", {"show", "short.e2p", "missing.e2p", "empty.e2p"}, 2},
    {"show default file", {"show"}, 2},
    {"show empty", {"show", "empty.e2p"}, 2},
    {"show short", {"show", "short.e2p"}, 0},
    {"show json short", {"show", "--json", "short.e2p"}, 0},
    {"check missing", {"check", "missing.e2p"}, 2},
    {"check default file", {"check"}, 2},
    {"check empty and short", {"check", "empty.e2p", "short.e2p"}, 2},
    {"check short", {"check", "short.e2p"}, 1},
    {"diff missing", {"diff", "short.e2p", "missing.e2p"}, 2},
    {"diff empty", {"diff", "empty.e2p", "short.e2p"}, 2},
    {"diff short with itself", {"diff", "short.e2p", "short.e2p"}, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, OnlyReads, testing::ValuesIn(ReadOnlyCases), NamedCase());

TEST_F(CliTest, ShowNamesAFileItCannotRead) {
    // A folder named like the image is not a card's folder (folder_test.cpp).
    std::filesystem::create_directories("folder.e2p/BRENVOLA.E2P");
    WriteFileBytes("empty.e2p", {});
    const CliResult missing = RunCli({"show", "missing.e2p"});
    EXPECT_EQ(missing.err, "brenvola-image: missing.e2p: No such file or directory\n");
    EXPECT_EQ(missing.out, "");
    const CliResult folder = RunCli({"show", "folder.e2p/BRENVOLA.E2P"});
    EXPECT_EQ(folder.err, "brenvola-image: folder.e2p/BRENVOLA.E2P: Is a directory\n");
    const CliResult empty = RunCli({"show", "--json", "empty.e2p"});
    EXPECT_EQ(empty.err, "brenvola-image: empty.e2p: empty file, no image\n");
    EXPECT_EQ(empty.out, "");
}

// What show --json --secrets prints, set takes back: an erased image given
// that profile holds the same settings.
TEST_F(CliTest, ShowJsonFedToSetGivesTheSameSettingsBack) {
    ImageBytes image = FullImage();
    // Ports the window holds and keeps when their fields are left.
    PutText(image, Address::Port0, "-5");
    PutText(image, Address::Port1, "65535");
    PutText(image, Address::Serv2, "c.example");
    PutText(image, Address::Port2, " 80");
    PutText(image, Address::Serv3, "d.example");
    PutText(image, Address::Port3, "$1F");
    WriteFileBytes("source.e2p", image);
    WriteFileBytes("target.e2p", ErasedImage());
    const CliResult shown = RunCli({"show", "--json", "--secrets", "source.e2p"});
    ASSERT_EQ(shown.status, 0);
    const CliResult set = RunCli({"set", "--profile", "-", "target.e2p"}, shown.out);
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(RunCli({"show", "--json", "--secrets", "target.e2p"}).out, shown.out);
    // Byte for byte what a save of the source itself leaves.
    WriteFileBytes("resaved.e2p", image);
    ASSERT_EQ(RunCli({"set", "--profile", "-", "resaved.e2p"}, "{}").status, 0);
    EXPECT_TRUE(ReadFileBytes("target.e2p") == ReadFileBytes("resaved.e2p"))
        << FirstDifference(ReadFileBytes("resaved.e2p"), ReadFileBytes("target.e2p"));
}

// Each object of show's JSON Lines is a profile too: set ignores its "file".
TEST_F(CliTest, ShowJsonLinesObjectsAreProfiles) {
    WriteFileBytes("a.e2p", FullImage());
    WriteFileBytes("b.e2p", ErasedImage());
    WriteFileBytes("target.e2p", ErasedImage());
    const CliResult shown = RunCli({"show", "--json", "--secrets", "a.e2p", "b.e2p"});
    ASSERT_EQ(shown.status, 0);
    const std::vector<std::string> lines = Lines(shown.out);
    ASSERT_EQ(lines.size(), 2u) << shown.out;
    // The full image's port above 65535 is stored capped, and set says so
    // (its own test's business): --quiet.
    const CliResult set = RunCli({"set", "-q", "--profile", "-", "target.e2p"}, lines[0]);
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "");
    // The same image as from the one-file profile.
    WriteFileBytes("from-profile.e2p", ErasedImage());
    const CliResult profile = RunCli({"show", "--json", "--secrets", "a.e2p"});
    ASSERT_EQ(RunCli({"set", "--profile", "-", "from-profile.e2p"}, profile.out).status, 0);
    EXPECT_TRUE(ReadFileBytes("target.e2p") == ReadFileBytes("from-profile.e2p"))
        << FirstDifference(ReadFileBytes("from-profile.e2p"), ReadFileBytes("target.e2p"));
    EXPECT_FALSE(ReadFileBytes("target.e2p") == ErasedImage());
}

// A text that holds a control character (a carriage return, or a byte that
// Windows-1252 leaves undefined and that reads as a C1 control) is shown, but
// set refuses it back as it refuses it typed, and check reports it.
TEST_F(CliTest, ShowJsonOfAControlCharacterDoesNotReadBack) {
    for (const char* apn : {"zap\r", "zap\x81", "zap\x8D", "zap\x8F", "zap\x90", "zap\x9D"}) {
        SCOPED_TRACE(apn);
        ImageBytes image = ErasedImage();
        PutText(image, Address::Serv0, "s");
        PutText(image, Address::Port0, "1");
        PutText(image, Address::Apn, apn);
        WriteFileBytes("card.e2p", image);
        WriteFileBytes("target.e2p", ErasedImage());
        const CliResult shown = RunCli({"show", "--json", "--secrets", "card.e2p"});
        EXPECT_EQ(shown.status, 0);
        const CliResult set = RunCli({"set", "--profile", "-", "target.e2p"}, shown.out);
        EXPECT_EQ(set.status, 2);
        EXPECT_NE(set.err.find("Apn"), std::string::npos) << set.err;
        EXPECT_NE(set.err.find("control character"), std::string::npos) << set.err;
        EXPECT_TRUE(ReadFileBytes("target.e2p") == ErasedImage());
        const CliResult check = RunCli({"check", "card.e2p"});
        EXPECT_EQ(check.status, 1);
        EXPECT_NE(check.out.find("Apn"), std::string::npos) << check.out;
    }
}

} // namespace
