// A FILE argument that names a folder (a card's root, a card's folder in a
// box) stands for the image in it, BRENVOLA.E2P: every command reads it and
// names it in its messages, and set --create makes it there.
#include "cli_run.h"
#include "saved_image.h"
#include "written_texts.h"

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace brenvola;

namespace {

namespace fs = std::filesystem;

// The separator the program puts between a folder and its image.
#ifdef _WIN32
#define SEP "\\"
#else
#define SEP "/"
#endif

SavedSettings Servers(const std::string& server, const std::string& port) {
    SavedSettings s;
    s.serv[0] = server;
    s.port[0] = port;
    s.dns = Written::DefaultDns;
    return s;
}

// What set -s Serv0=s -s Port0=1 leaves in an image: the same in a new one
// and over card's and other's, which differ only in server 1.
const ImageBytes Rewritten = ImageOf(Servers("s", "1"));
const ImageBytes Card = ImageOf(Servers("card.example", "5000"));
const ImageBytes Other = ImageOf(Servers("other.example", "6000"));

// The images around, and what each holds before a run (nothing: absent).
struct Around {
    const char* path;
    const ImageBytes* before;
};
const Around Images[] = {
    {"card" SEP "BRENVOLA.E2P", &Card},
    {"other" SEP "BRENVOLA.E2P", &Other},
    {"blank" SEP "BRENVOLA.E2P", nullptr},
    {"Apn=zap" SEP "BRENVOLA.E2P", nullptr},
    {"BRENVOLA.E2P", nullptr},
    {"misplaced" SEP "BRENVOLA.E2P" SEP "BRENVOLA.E2P", nullptr},
    {"lower" SEP "brenvola.e2p" SEP "BRENVOLA.E2P", nullptr},
};

struct FolderCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string out;                  // a part of standard output, or empty
    std::string err;                  // the whole of standard error
    std::vector<std::string> written; // the images that hold Rewritten afterwards
};

// Card folders: two with an image, one blank, one named like a setting and
// two holding a folder named like the image (a mistake, not a card).
class FolderArgument : public CliTest, public testing::WithParamInterface<FolderCase> {
protected:
    void SetUp() override {
        CliTest::SetUp();
        for (const char* folder : {"card", "other", "blank", "Apn=zap", "misplaced/BRENVOLA.E2P",
                                   "lower/brenvola.e2p"}) {
            fs::create_directories(folder);
        }
        WriteFileBytes("card" SEP "BRENVOLA.E2P", Card);
        WriteFileBytes("other" SEP "BRENVOLA.E2P", Other);
#ifndef _WIN32
        ASSERT_EQ(::symlink("blank", "linked"), 0); // a card mounted through a link
#endif
    }
};

TEST_P(FolderArgument, StandsForTheImageInIt) {
    const FolderCase& c = GetParam();
    const CliResult run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    for (const Around& image : Images) {
        SCOPED_TRACE(image.path);
        const bool written =
            std::find(c.written.begin(), c.written.end(), image.path) != c.written.end();
        if (written) {
            EXPECT_TRUE(ReadFileBytes(image.path) == Rewritten)
                << FirstDifference(Rewritten, ReadFileBytes(image.path));
        } else if (image.before != nullptr) {
            EXPECT_TRUE(ReadFileBytes(image.path) == *image.before);
        } else {
            EXPECT_FALSE(FileExists(image.path));
        }
    }
    EXPECT_TRUE(fs::is_directory("misplaced" SEP "BRENVOLA.E2P"));
    EXPECT_TRUE(fs::is_directory("lower" SEP "brenvola.e2p"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink("linked"));
#endif
}

const std::vector<std::string> Set = {"set", "-s", "Serv0=s", "-s", "Port0=1"};
const std::vector<std::string> Create = {"set", "--create", "-s", "Serv0=s", "-s", "Port0=1"};

std::vector<std::string> With(std::vector<std::string> args,
                              const std::vector<std::string>& files) {
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

// clang-format off
const FolderCase FolderCases[] = {
    {"show a card's folder", {"show", "card"}, 0, "card.example", "", {}},
    {"show two folders, one ending in a separator", {"show", "card" SEP, "other"}, 0,
     "==> card" SEP "BRENVOLA.E2P <==\n", "", {}},
    {"check a folder without an image names the image", {"check", "blank"}, 2, "",
     "brenvola-image: blank" SEP "BRENVOLA.E2P: No such file or directory\n", {}},
    {"check the current folder", {"check", "."}, 2, "",
     "brenvola-image: ." SEP "BRENVOLA.E2P: No such file or directory\n", {}},
    {"diff two folders", {"diff", "card", "other" SEP}, 1,
     "Setting  card" SEP "BRENVOLA.E2P  other" SEP "BRENVOLA.E2P\n", "", {}},
    {"set a card's folder", With(Set, {"card"}), 0, "", "", {"card" SEP "BRENVOLA.E2P"}},
    {"set a folder without an image, without --create", With(Set, {"blank", "card"}), 1, "",
     "brenvola-image: blank" SEP "BRENVOLA.E2P: No such file or directory (--create makes a new image)\n",
     {"card" SEP "BRENVOLA.E2P"}},
    {"set --create over blank and written cards", With(Create, {"blank" SEP, "card", "other" SEP}), 0,
     "", "", {"blank" SEP "BRENVOLA.E2P", "card" SEP "BRENVOLA.E2P", "other" SEP "BRENVOLA.E2P"}},
    {"set --create in the current folder", With(Create, {"."}), 0, "", "", {"BRENVOLA.E2P"}},
    {"set --create in a folder named like a setting", With(Create, {"Apn=zap"}), 0, "", "",
     {"Apn=zap" SEP "BRENVOLA.E2P"}},
    {"set in a folder named like a setting, without --create", With(Set, {"Apn=zap"}), 1, "",
     "brenvola-image: Apn=zap" SEP "BRENVOLA.E2P: No such file or directory (--create makes a new image)\n",
     {}},
    {"set --create on a folder named like the image", With(Create, {"misplaced" SEP "BRENVOLA.E2P"}),
     1, "", "brenvola-image: misplaced" SEP "BRENVOLA.E2P: Is a directory\n", {}},
    {"set --create on a folder named like the image in lower case",
     With(Create, {"lower" SEP "brenvola.e2p" SEP}), 1, "",
     "brenvola-image: lower" SEP "brenvola.e2p" SEP ": Is a directory\n", {}},
#ifndef _WIN32
    {"set --create through a link to a folder", With(Create, {"linked"}), 0, "", "",
     {"blank/BRENVOLA.E2P"}},
#endif
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, FolderArgument, testing::ValuesIn(FolderCases), NamedCase());

} // namespace
