// brenvola-image's files in their Windows forms: paths shown as the user
// wrote them, file patterns that the program expands itself (cmd.exe leaves
// them alone), and files that another program holds open.
#include "cli_run.h"

#include <algorithm>
#include <filesystem>
#include <windows.h>

using namespace brenvola;

namespace {

namespace fs = std::filesystem;

// All bytes are 0xFF, so the length alone tells two such files apart, both in what check reports
// and when a test compares contents.
ImageBytes ShortFile(std::size_t length) {
    return ImageBytes(length, 0xFF);
}

// The files that check reports as short, in the order it read them.
std::vector<std::string> FilesChecked(const std::string& out) {
    std::vector<std::string> files;
    for (const std::string& line : Lines(out)) {
        // The whole phrase is searched for, not the first colon, so a path that starts with a
        // drive letter stays whole. "cards\b.e2p: short file: ..." gives "cards\b.e2p"; lines
        // without the phrase are skipped.
        const std::size_t end = line.find(": short file:");
        if (end != std::string::npos) {
            files.push_back(line.substr(0, end));
        }
    }
    return files;
}

// One command line and the text that must hold its path. A nullptr part is not looked at, so a
// case checks only the stream it is about.
struct PathCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* out; // a part of standard output, or nullptr
    const char* err; // a part of standard error, or nullptr
};

TEST_F(CliTest, PathsAreShownAsWritten) {
    fs::create_directory("cards");
    // Only these two files exist. The cases that name none.e2p or none.json, and the one that
    // relies on the default image, depend on those files being absent.
    WriteFileBytes("cards\\short.e2p", ShortFile(100));
    WriteFileBytes("cards\\other.e2p", ErasedImage());
    // clang-format off
    const PathCase cases[] = {
        {"the default image", {"show"}, 2, nullptr,
         "brenvola-image: .\\BRENVOLA.E2P: No such file or directory\n"},
        {"show", {"show", "cards\\none.e2p"}, 2, nullptr,
         "brenvola-image: cards\\none.e2p: No such file or directory\n"},
        {"check", {"check", "cards\\short.e2p"}, 1, "cards\\short.e2p: short file", nullptr},
        {"set", {"set", "-s", "Apn=x", "cards\\none.e2p"}, 1, nullptr,
         "brenvola-image: cards\\none.e2p: No such file"},
        {"profile", {"set", "--profile", "cards\\none.json", "cards\\short.e2p"}, 2, nullptr,
         "brenvola-image: cards\\none.json: No such file or directory\n"},
        {"diff", {"diff", "cards\\short.e2p", "cards\\other.e2p"}, 1,
         "Setting  cards\\short.e2p  ", nullptr},
        {"help", {"check", "--help"}, 0, "default .\\BRENVOLA.E2P", nullptr},
    };
    // clang-format on
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.out != nullptr) {
            EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        }
        if (c.err != nullptr) {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
        // The literal is two backslash characters. A path printed in an escaped or quoted form
        // would double its separators, and this finds that on either stream, also in text that the
        // case's own parts do not cover.
        EXPECT_EQ((run.out + run.err).find("\\\\"), std::string::npos) << run.out << run.err;
    }
}

// A folder of cards: two images whose names match *.e2p in any case, and
// names that only look alike. Each file is a different short length, so
// that check names each one it read.
class FilePatterns : public CliTest {
protected:
    void SetUp() override {
        // This has to come first: the relative paths below are meant for the work folder that the
        // base class makes.
        CliTest::SetUp();
        // A folder whose own name fits *.e2p: a pattern for files has to pass over it.
        fs::create_directories("cards\\folder.e2p");
        WriteFileBytes("cards\\b.e2p", ShortFile(10));
        WriteFileBytes("cards\\A.E2P", ShortFile(20));
        WriteFileBytes("cards\\c.txt", ShortFile(30));
        WriteFileBytes("cards\\d.e2pold", ShortFile(40)); // its short name D~1.E2P matches
    }
};

TEST_F(FilePatterns, CheckTakesEveryFileAPatternMatches) {
    // The three patterns vary the wildcard, the case of the extension and the separator, and must
    // all find the same two files.
    for (const char* pattern : {"cards\\*.e2p", "cards\\?.E2P", "cards/*.E2p"}) {
        SCOPED_TRACE(pattern);
        const CliResult run = RunCli({"check", pattern});
        // The status is 1 because the files found are short; the pattern itself is no error, so
        // standard error stays empty.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err, "");
        // The first six characters are "cards\" or "cards/", so the names expected back carry the
        // separator the pattern was written with, while the file names come in the case they have
        // on disk.
        const std::string folder = std::string(pattern).substr(0, 6);
        EXPECT_EQ(FilesChecked(run.out),
                  (std::vector<std::string>{folder + "A.E2P", folder + "b.e2p"}))
            << run.out;
    }
}

TEST_F(FilePatterns, APatternThatMatchesNothingIsAFileError) {
    // Two patterns without a match stand next to one good file. The good file is still checked,
    // and the status is 2 rather than the 1 that a short file gives by itself.
    const CliResult check = RunCli({"check", "cards\\b.e2p", "none\\*.e2p", "cards\\*.bin"});
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(Lines(check.err),
              (std::vector<std::string>{"brenvola-image: none\\*.e2p: no file matches",
                                        "brenvola-image: cards\\*.bin: no file matches"}));
    EXPECT_EQ(FilesChecked(check.out), std::vector<std::string>{"cards\\b.e2p"});

    // With --create a plain missing name would be made, so a wildcard in the last part must not be
    // taken as the name of a new file.
    const CliResult set = RunCli({"set", "--create", "-s", "Apn=x", "cards\\*.bin"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, "brenvola-image: cards\\*.bin: no file matches\n");
    // SetUp left five entries: folder.e2p, b.e2p, A.E2P, c.txt and d.e2pold. A sixth would be a
    // file that set made.
    EXPECT_EQ(std::distance(fs::directory_iterator("cards"), fs::directory_iterator()), 5);
}

TEST_F(FilePatterns, SetWritesEveryMatchingImageAndNothingElse) {
    // The short files stand for images: --any-size writes them, and -q leaves
    // out the warning that they were written out whole (set's own test).
    const CliResult run =
        RunCli({"set", "--any-size", "-q", "-s", "Serv0=a", "-s", "Port0=1", "cards\\*.e2p"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The files were 20 and 10 bytes long; set wrote each out to the full image size.
    EXPECT_EQ(ReadFileBytes("cards\\A.E2P").size(), 2048u);
    EXPECT_EQ(ReadFileBytes("cards\\b.e2p").size(), 2048u);
    // Neither file may change by a byte. The second would be caught if matching also looked at
    // short names.
    EXPECT_TRUE(ReadFileBytes("cards\\c.txt") == ShortFile(30));
    EXPECT_TRUE(ReadFileBytes("cards\\d.e2pold") == ShortFile(40));
}

TEST_F(FilePatterns, ShowTakesEveryMatchAndDiffAPatternThatMatchesOneFile) {
    // Only b.e2p starts with b, so the output is that of a single file, without a "==>" heading.
    const CliResult one = RunCli({"show", "cards\\b*"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out.find("==>"), std::string::npos) << one.out;
    const CliResult two = RunCli({"show", "cards\\*.e2p"});
    EXPECT_EQ(two.status, 0) << two.err;
    // rfind with position 0 can match only at the start, so this asks that the output begins with
    // the heading. The next heading is looked for with a line feed before it, so that it must
    // start a line.
    EXPECT_EQ(two.out.rfind("==> cards\\A.E2P <==\n", 0), 0u) << two.out;
    EXPECT_NE(two.out.find("\n==> cards\\b.e2p <==\n"), std::string::npos) << two.out;
    // diff needs exactly one file on each side, so a pattern with two matches is refused instead
    // of the first match being taken.
    const CliResult twoA = RunCli({"diff", "cards\\*.e2p", "cards\\b.e2p"});
    EXPECT_EQ(twoA.status, 2);
    EXPECT_EQ(twoA.err, "brenvola-image: cards\\*.e2p: matches 2 files, not one\n");
    // a.* finds A.E2P, and the header shows the name from the disk, not the letters of the
    // pattern.
    const CliResult diff = RunCli({"diff", "cards\\a.*", "cards\\b.*"});
    EXPECT_EQ(diff.status, 1) << diff.err;
    // at(0) throws when there is no output, which fails the test instead of reading past the end.
    const std::string header = Lines(diff.out).at(0);
    EXPECT_EQ(header.rfind("Setting  cards\\A.E2P  ", 0), 0u) << diff.out;
    EXPECT_NE(header.find("  cards\\b.e2p"), std::string::npos) << diff.out;
}

// Every card's image has the same name, so a box of cards is a folder per
// card: patterns in folders' names too, one level or two. Each file is a
// different short length, so that check names each one it read.
class CardFolders : public CliTest {
protected:
    void SetUp() override {
        // The base class comes first, as the folders and files below belong in its work folder.
        CliTest::SetUp();
        // c and 2025\Dora hold no image, d a folder named like one.
        for (const char* folder :
             {"Cartões\\Ônibus 1", "Cartões\\b", "Cartões\\c", "Cartões\\d\\BRENVOLA.E2P",
              "Cartões\\2024\\Ana", "Cartões\\2024\\Bia", "Cartões\\2025\\Caio",
              "Cartões\\2025\\Dora"}) {
            // u8path takes the bytes as UTF-8, whatever narrow encoding a plain fs::path would
            // assume, so that the accented names on disk are the ones the patterns spell.
            fs::create_directories(fs::u8path(folder));
        }
        WriteFileBytes("Cartões\\Ônibus 1\\BRENVOLA.E2P", ShortFile(10));
        WriteFileBytes("Cartões\\b\\BRENVOLA.E2P", ShortFile(20));
        WriteFileBytes("Cartões\\BRENVOLA.E2P", ShortFile(30)); // not in a card's folder
        WriteFileBytes("Cartões\\e.txt", ShortFile(40));
        WriteFileBytes("Cartões\\2024\\Ana\\BRENVOLA.E2P", ShortFile(50));
        WriteFileBytes("Cartões\\2024\\Bia\\BRENVOLA.E2P", ShortFile(60));
        WriteFileBytes("Cartões\\2025\\Caio\\BRENVOLA.E2P", ShortFile(70));
    }

    // The work folder with a drive letter, C:\...\brenvola-cli-io-N.
    static std::string Here() { return fs::current_path().u8string(); }
};

// One argument for check and the exact list of files it must report. The argument need not hold a
// wildcard: the same type serves the cases that name a plain folder.
struct CardPatternCase {
    const char* name;
    std::string pattern;
    std::vector<std::string> files; // in the order check reads them
};

TEST_F(CardFolders, CheckTakesTheFilesInEveryFolderAPatternMatches) {
    const std::string here = Here();
    const std::string full = "\\\\?\\" + here;
    // clang-format off
    const CardPatternCase cases[] = {
        {"folders of one level, one of them accented", "Cartões\\*\\BRENVOLA.E2P",
         {"Cartões\\b\\BRENVOLA.E2P", "Cartões\\Ônibus 1\\BRENVOLA.E2P"}},
        {"two levels, cards in two folders", "Cartões\\*\\*\\BRENVOLA.E2P",
         {"Cartões\\2024\\Ana\\BRENVOLA.E2P", "Cartões\\2024\\Bia\\BRENVOLA.E2P",
          "Cartões\\2025\\Caio\\BRENVOLA.E2P"}},
        {"two levels with slashes and a pattern in every part", "Cartões/20\?\?/*/*.e2p",
         {"Cartões/2024/Ana/BRENVOLA.E2P", "Cartões/2024/Bia/BRENVOLA.E2P",
          "Cartões/2025/Caio/BRENVOLA.E2P"}},
        {"from the drive letter, the image's name as written",
         here + "\\Cart?es\\?nibus*\\brenvola.e2p",
         {here + "\\Cartões\\Ônibus 1\\brenvola.e2p"}},
        {"a \\\\?\\ path", full + "\\Cartões\\2024\\*\\BRENVOLA.E2P",
         {full + "\\Cartões\\2024\\Ana\\BRENVOLA.E2P",
          full + "\\Cartões\\2024\\Bia\\BRENVOLA.E2P"}},
        {"the last part over folders: their files are left out", "Cartões\\*",
         {"Cartões\\BRENVOLA.E2P", "Cartões\\e.txt"}},
        {"ending in a separator: the image in each folder, a folder so named left out",
         "Cartões\\*\\", {"Cartões\\b\\BRENVOLA.E2P", "Cartões\\Ônibus 1\\BRENVOLA.E2P"}},
    };
    // clang-format on
    for (const CardPatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult run = RunCli({"check", c.pattern});
        EXPECT_EQ(run.status, 1) << run.err;
        // Folders that match but hold no image are passed over without a message, as long as the
        // pattern finds a file somewhere.
        EXPECT_EQ(run.err, "");
        // The whole list is compared, so a missing file, an extra one or another order fails the
        // case. b comes before Ônibus 1 although SetUp made it later.
        EXPECT_EQ(FilesChecked(run.out), c.files) << run.out;
    }
}

TEST_F(CardFolders, APatternThatFindsNoFileInItsFoldersIsAFileError) {
    // Each failing pattern fails in its own way: no folder holds NADA.E2P, nothing starts with x,
    // e* fits only the file e.txt, d holds only a folder, and c is a folder without an image. The
    // one plain path among them must still be checked.
    const CliResult check =
        RunCli({"check", "Cartões\\*\\NADA.E2P", "Cartões\\b\\BRENVOLA.E2P", "Cartões\\x*\\*",
                "Cartões\\e*\\*", "Cartões\\d\\*", "Cartões\\c*\\"});
    EXPECT_EQ(check.status, 2);
    // One message for each failing argument, in the order of the command line and with the pattern
    // as it was typed.
    EXPECT_EQ(Lines(check.err),
              (std::vector<std::string>{"brenvola-image: Cartões\\*\\NADA.E2P: no file matches",
                                        "brenvola-image: Cartões\\x*\\*: no file matches",
                                        "brenvola-image: Cartões\\e*\\*: no file matches",
                                        "brenvola-image: Cartões\\d\\*: no file matches",
                                        "brenvola-image: Cartões\\c*\\: no file matches"}));
    EXPECT_EQ(FilesChecked(check.out), std::vector<std::string>{"Cartões\\b\\BRENVOLA.E2P"});
}

TEST_F(CardFolders, SetWritesTheImageInEveryCardsFolder) {
    for (const char* card : {"Cartões\\2024\\Ana\\BRENVOLA.E2P", "Cartões\\2024\\Bia\\BRENVOLA.E2P",
                             "Cartões\\2025\\Caio\\BRENVOLA.E2P"}) {
        // The short files from SetUp would be refused as not being images, since this run does
        // without --any-size, so whole images replace them.
        WriteFileBytes(card, ErasedImage());
    }
    const CliResult run =
        RunCli({"set", "-s", "Serv0=a", "-s", "Port0=1", "Cartões\\*\\*\\BRENVOLA.E2P"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* card : {"Cartões\\2024\\Ana\\BRENVOLA.E2P", "Cartões\\2024\\Bia\\BRENVOLA.E2P",
                             "Cartões\\2025\\Caio\\BRENVOLA.E2P"}) {
        SCOPED_TRACE(card);
        const ImageBytes written = ReadFileBytes(card);
        EXPECT_EQ(written.size(), 2048u);
        // The size alone would not show that the settings went in.
        EXPECT_FALSE(written == ErasedImage());
    }
    // These images lie one and two levels above those the pattern reaches, so they must keep their
    // short contents.
    EXPECT_TRUE(ReadFileBytes("Cartões\\BRENVOLA.E2P") == ShortFile(30));
    EXPECT_TRUE(ReadFileBytes("Cartões\\Ônibus 1\\BRENVOLA.E2P") == ShortFile(10));
}

// A folder named in its Windows forms stands for its image, joined as the
// user would have written it: one backslash, or none after the separator or
// the drive the folder ends with.
TEST_F(CardFolders, CheckTakesTheImageOfAFolderInEveryForm) {
    // An image in the work folder itself, for the two cases that name the current folder: "." and
    // the bare drive.
    WriteFileBytes("BRENVOLA.E2P", ShortFile(80));
    const std::string here = Here();
    const std::string full = "\\\\?\\" + here;
    // A drive without a backslash means the current folder on that drive, so the image is
    // C:BRENVOLA.E2P; a separator put in between would point to the drive's root instead. Taking
    // two characters relies on the work folder's path starting with a drive letter.
    const std::string drive = here.substr(0, 2); // C:, the work folder on its drive
    // clang-format off
    const CardPatternCase cases[] = {
        {"a folder", "Cartões\\b", {"Cartões\\b\\BRENVOLA.E2P"}},
        {"ending in a backslash", "Cartões\\b\\", {"Cartões\\b\\BRENVOLA.E2P"}},
        {"ending in a slash", "Cartões/b/", {"Cartões/b/BRENVOLA.E2P"}},
        {"from the drive letter", here + "\\Cartões\\b", {here + "\\Cartões\\b\\BRENVOLA.E2P"}},
        {"a \\\\?\\ path ending in a backslash", full + "\\Cartões\\b\\",
         {full + "\\Cartões\\b\\BRENVOLA.E2P"}},
        {"the drive alone: its current folder", drive, {drive + "BRENVOLA.E2P"}},
        {"the current folder", ".", {".\\BRENVOLA.E2P"}},
    };
    // clang-format on
    for (const CardPatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult run = RunCli({"check", c.pattern});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err, "");
        // Comparing the full text also catches a doubled or a missing separator, such as
        // "Cartões\b\\BRENVOLA.E2P".
        EXPECT_EQ(FilesChecked(run.out), c.files) << run.out;
    }
}

// A box of cards to prepare: a, b and a\sub blank, c written, and a file f
// that a * in a folder's place also matches.
struct CreateCase {
    // NamedCase turns this into the test's name, with "_" for all but letters and digits. Names
    // must stay distinct after that, because GoogleTest refuses duplicates.
    const char* name;
    std::vector<std::string> args;
    int status;
    // Compared with the whole of standard error, so "" means that nothing may be printed there.
    const char* err;
    // Spelled with backslashes exactly as in the test's own list of images, even where the pattern
    // uses slashes, since the two are compared as strings.
    std::vector<std::string> written; // the images set wrote
};

// The folders are built anew for each case, so what one case creates is not there for the next.
class BlankCards : public CliTest, public testing::WithParamInterface<CreateCase> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directories("new\\a\\sub");
        fs::create_directories("new\\b");
        fs::create_directories("new\\c");
        // c already holds an image, which separates the runs without --create, where only this one
        // can be written, from those with it.
        WriteFileBytes("new\\c\\BRENVOLA.E2P", ErasedImage());
        // Ten bytes are too few for an image, so a run that takes this file as one ends in an
        // error, as the case "new\*" expects.
        WriteFileBytes("new\\f", ShortFile(10));
    }
};

TEST_P(BlankCards, SetCreateMakesTheImageInEveryFolderMatched) {
    const CreateCase& c = GetParam();
    const CliResult run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    for (const char* image : {"new\\a\\BRENVOLA.E2P", "new\\b\\BRENVOLA.E2P",
                              "new\\c\\BRENVOLA.E2P", "new\\a\\sub\\BRENVOLA.E2P"}) {
        SCOPED_TRACE(image);
        // Each image has one of three outcomes. One that is listed must be full size and no longer
        // erased; the one in c, which was there before, must still be erased when not listed; the
        // others must not exist at all.
        const bool written =
            std::find(c.written.begin(), c.written.end(), image) != c.written.end();
        if (written) {
            EXPECT_EQ(ReadFileBytes(image).size(), 2048u);
            EXPECT_FALSE(ReadFileBytes(image) == ErasedImage());
        } else if (std::string(image) == "new\\c\\BRENVOLA.E2P") {
            EXPECT_TRUE(ReadFileBytes(image) == ErasedImage());
        } else {
            EXPECT_FALSE(FileExists(image));
        }
    }
    // Checked in every case, including the one where the pattern's last part matches this file and
    // set refuses it.
    EXPECT_TRUE(ReadFileBytes("new\\f") == ShortFile(10));
}

// Must stay above CreateCases: that table's initializer calls SetServerOn, which copies this
// vector, and objects in one source file are initialized in the order of their definitions.
const std::vector<std::string> SetServer = {"set", "-s", "Serv0=a", "-s", "Port0=1"};

std::vector<std::string> SetServerOn(const std::vector<std::string>& more) {
    // A copy, so the shared start of the command stays as it is for the next case.
    // SetServerOn({"new\*\"}) gives set -s Serv0=a -s Port0=1 new\*\.
    std::vector<std::string> args = SetServer;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// clang-format off
const CreateCase CreateCases[] = {
    {"create in every folder, none on the file", SetServerOn({"--create", "new\\*\\BRENVOLA.E2P"}), 0, "",
     {"new\\a\\BRENVOLA.E2P", "new\\b\\BRENVOLA.E2P", "new\\c\\BRENVOLA.E2P"}},
    {"create, a pattern ending in a separator", SetServerOn({"--create", "new\\*\\"}), 0, "",
     {"new\\a\\BRENVOLA.E2P", "new\\b\\BRENVOLA.E2P", "new\\c\\BRENVOLA.E2P"}},
    {"create, slashes and the name in another case", SetServerOn({"--create", "new/?/brenvola.e2p"}), 0, "",
     {"new\\a\\BRENVOLA.E2P", "new\\b\\BRENVOLA.E2P", "new\\c\\BRENVOLA.E2P"}},
    {"create, a plain folder after the pattern only where it is",
     SetServerOn({"--create", "new\\*\\sub\\BRENVOLA.E2P"}), 0, "", {"new\\a\\sub\\BRENVOLA.E2P"}},
    {"create, a pattern that matches only a file", SetServerOn({"--create", "new\\f*\\BRENVOLA.E2P"}), 1,
     "brenvola-image: new\\f*\\BRENVOLA.E2P: no file matches\n", {}},
    {"create, a pattern that matches no folder", SetServerOn({"--create", "none\\*\\BRENVOLA.E2P"}), 1,
     "brenvola-image: none\\*\\BRENVOLA.E2P: no file matches\n", {}},
    {"create, a last part with a wildcard takes files only", SetServerOn({"--create", "new\\*"}), 1,
     "brenvola-image: new\\f: not an image: 10 bytes\n", {}},
    {"without create, the images there are", SetServerOn({"new\\*\\BRENVOLA.E2P"}), 0, "",
     {"new\\c\\BRENVOLA.E2P"}},
    {"without create, a pattern ending in a separator", SetServerOn({"new\\*\\"}), 0, "",
     {"new\\c\\BRENVOLA.E2P"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, BlankCards, testing::ValuesIn(CreateCases), NamedCase());

// A pattern of many stars over a long name is answered, not tried in every
// way its stars could split the name.
TEST_F(CliTest, APatternOfManyStarsEnds) {
    fs::create_directory("cards");
    // The name is 120 times "a" before the extension, so each "*a" of the pattern can settle on
    // many different letters.
    WriteFileBytes("cards\\" + std::string(120, 'a') + ".e2p", ShortFile(10));
    std::string pattern = "cards\\";
    // Twenty rounds give "*a*a*a..." with twenty stars. There are more than 10^22 ways to pick
    // twenty letters out of 120, which is what a matcher that tries every split would face.
    for (int star = 0; star < 20; ++star) {
        pattern += "*a";
    }
    // The first pattern is the costly one: the name has no "b" before ".e2p", so it fails only
    // after the possibilities are ruled out. The second differs in that one letter and must match,
    // which shows that the long pattern is still understood.
    const CliResult run = RunCli({"check", pattern + "*b.e2p", pattern + "*.e2p"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "brenvola-image: " + pattern + "*b.e2p: no file matches\n");
    EXPECT_EQ(FilesChecked(run.out),
              std::vector<std::string>{"cards\\" + std::string(120, 'a') + ".e2p"});
}

// show --json takes a pattern as several files: JSON Lines, each object with
// its "file", even when the pattern matched only one.
TEST_F(FilePatterns, ShowJsonOfAPatternIsJsonLinesWhateverItMatched) {
    const CliResult one = RunCli({"show", "--json", "cards\\b*"});
    EXPECT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(Lines(one.out).size(), 1u) << one.out;
    // JSON escapes a backslash, so the output holds two between cards and b.e2p, and the C++
    // literal needs four. The check covers only the start of the object: "file" first, then the
    // settings.
    EXPECT_EQ(one.out.rfind("{\"file\":\"cards\\\\b.e2p\",\"Serv0\":", 0), 0u) << one.out;
    const CliResult two = RunCli({"show", "--json", "cards\\*.e2p"});
    EXPECT_EQ(two.status, 0) << two.err;
    // One line for each matching file, A.E2P and b.e2p.
    EXPECT_EQ(Lines(two.out).size(), 2u) << two.out;
}

// Another program holds the file: CreateFileW in this test process, with the
// sharing it allows, while brenvola-image runs.
class HeldFile {
public:
    // The file must exist already, as OPEN_EXISTING creates nothing. A failed open does not throw,
    // so tests ask Held() before they rely on it. A share of 0 makes Windows refuse other opens of
    // the file for as long as this object lives.
    HeldFile(const wchar_t* name, DWORD share)
        : handle_(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { CloseHandle(handle_); }
    // A copy would close the same handle a second time.
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    // For calls such as LockFileEx; the object keeps ownership, so callers must not close it.
    HANDLE Handle() const { return handle_; }
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as a null handle.
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// A command that meets held.e2p, as an image or as a profile, while free.e2p stays open to all.
// The status depends on the role: set gives 1 for a held image but 2 for a held profile.
struct HeldCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err;
};

// clang-format off
const HeldCase HeldCases[] = {
    {"show", {"show", "held.e2p"}, 2, "brenvola-image: held.e2p: in use by another program\n"},
    {"check", {"check", "held.e2p"}, 2, "brenvola-image: held.e2p: in use by another program\n"},
    {"diff", {"diff", "held.e2p", "free.e2p"}, 2,
     "brenvola-image: held.e2p: in use by another program\n"},
    {"set", {"set", "-s", "Apn=x", "held.e2p"}, 1,
     "brenvola-image: held.e2p: in use by another program\n"},
    {"profile", {"set", "--profile", "held.e2p", "free.e2p"}, 2,
     "brenvola-image: held.e2p: in use by another program\n"},
};
// clang-format on

TEST_F(CliTest, AFileHeldWithoutSharingIsInUseByAnotherProgram) {
    // Full length, so that the size gives the commands no reason of their own to refuse the file.
    const ImageBytes image = ShortFile(2048);
    WriteFileBytes("free.e2p", image);
    for (const HeldCase& c : HeldCases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case and before the file is held, since with a share of 0 this
        // write would be refused too.
        WriteFileBytes("held.e2p", image);
        {
            // The block ends the hold before the contents are compared below; the test's own read
            // would otherwise be turned away like the program's.
            const HeldFile held(L"held.e2p", 0);
            ASSERT_TRUE(held.Held());
            const CliResult run = RunCli(c.args);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.err, c.err);
        }
        // A refused command must leave both files as they were, also the free one when only the
        // profile was held.
        EXPECT_TRUE(ReadFileBytes("held.e2p") == image);
        EXPECT_TRUE(ReadFileBytes("free.e2p") == image);
    }
}

// Shared, but its bytes locked: the read is refused (ERROR_LOCK_VIOLATION).
TEST_F(CliTest, AnImageWithLockedBytesIsInUseByAnotherProgram) {
    WriteFileBytes("held.e2p", ShortFile(2048));
    // Sharing lets the program open the file, so the refusal comes later, at the read, which is a
    // different path from the one a share of 0 leads to.
    const HeldFile held(L"held.e2p", FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(held.Held());
    OVERLAPPED whole{};
    // The zeroed OVERLAPPED is the start offset and 2048 the length, so the lock covers the whole
    // file. LOCKFILE_FAIL_IMMEDIATELY makes a conflict an error instead of a wait.
    ASSERT_TRUE(LockFileEx(held.Handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                           2048, 0, &whole));
    {
        // A second handle is needed to try the lock: it binds other handles, even those of this
        // process, but not the one that took it.
        const HeldFile reader(L"held.e2p", FILE_SHARE_READ | FILE_SHARE_WRITE);
        char byte = 0;
        DWORD got = 0;
        if (ReadFile(reader.Handle(), &byte, 1, &got, nullptr)) {
            // Unlocked here because GTEST_SKIP returns from the test at once and the call at the
            // end is not reached.
            UnlockFileEx(held.Handle(), 0, 2048, 0, &whole);
            GTEST_SKIP() << "locked bytes can be read here (Wine does not enforce the lock)";
        }
    }
    const CliResult run = RunCli({"show", "held.e2p"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "brenvola-image: held.e2p: in use by another program\n");
    // The range has to be the same as the one locked; a part of it cannot be released by itself.
    UnlockFileEx(held.Handle(), 0, 2048, 0, &whole);
}

} // namespace
