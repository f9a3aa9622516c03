// Cases that only POSIX systems can present: a file size limit, a device as
// standard output, a trace of the system calls, symbolic links, file modes,
// and an argument whose bytes are not UTF-8 (a Windows command line is UTF-16 and cannot carry
// one).
#include "cli_run.h"
#include "saved_image.h"

#include "image/image_layout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brenvola;

namespace {

// A file size limit of 1024 bytes, below an image: refused before anything
// is written, every file left as it was. SIGXFSZ is left at its default, as
// a shell leaves it.
TEST_F(CliTest, SetRefusesUnderAFileSizeLimitBelowAnImage) {
    ImageBytes before = ErasedImage();
    PutText(before, Address::Apn, "old");
    WriteFileBytes("full.e2p", before);
    ImageBytes shortImage = ZeroImage();
    shortImage.resize(100);
    WriteFileBytes("short.e2p", shortImage);
    const CliResult run = RunCliWithFileSizeLimit(
        1024, {"set", "--any-size", "-s", "Serv0=s", "-s", "Port0=1", "full.e2p", "short.e2p"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expected = {
        "brenvola-image: full.e2p: not written: File too large",
        "brenvola-image: short.e2p: not written: File too large",
    };
    EXPECT_EQ(Lines(run.err), expected);
    EXPECT_TRUE(ReadFileBytes("full.e2p") == before);
    EXPECT_TRUE(ReadFileBytes("short.e2p") == shortImage);
}

// Nothing is left of a new image that could not be written, not even its
// temporary file.
TEST_F(CliTest, SetCreateLeavesNoFileItCouldNotFill) {
    const CliResult run = RunCliWithFileSizeLimit(
        1024, {"set", "--create", "-s", "Serv0=s", "-s", "Port0=1", "new.e2p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "brenvola-image: new.e2p: not written: File too large\n");
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "a file was left behind";
}

// A link to a card that is not inserted: told, and the link stays, with or
// without --create; nothing is made at its target.
TEST_F(CliTest, SetLeavesALinkWhoseTargetIsMissing) {
    ASSERT_EQ(::symlink("media/card/BRENVOLA.E2P", "card.e2p"), 0);
    ASSERT_EQ(::symlink("gone.e2p", "other.e2p"), 0);
    for (const bool create : {true, false}) {
        SCOPED_TRACE(create ? "--create" : "without --create");
        std::vector<std::string> args = {"set", "-s", "Serv0=a", "-s", "Port0=1"};
        if (create) {
            args.push_back("--create");
        }
        args.insert(args.end(), {"card.e2p", "other.e2p"});
        const CliResult run = RunCli(args);
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> expected = {
            "brenvola-image: card.e2p: the link's target is missing",
            "brenvola-image: other.e2p: the link's target is missing",
        };
        EXPECT_EQ(Lines(run.err), expected);
        for (const char* link : {"card.e2p", "other.e2p"}) {
            struct stat info {};
            EXPECT_EQ(::lstat(link, &info), 0) << link << " was removed";
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
        }
        EXPECT_FALSE(FileExists("gone.e2p"));
    }
}

// A new card holds a PIN and a password: --create makes it readable by its
// owner alone (0600, less what the umask takes); an existing file keeps its
// mode.
TEST_F(CliTest, SetCreateMakesANewImageForItsOwnerOnly) {
    WriteFileBytes("empty.e2p", {});
    ASSERT_EQ(::chmod("empty.e2p", 0644), 0);
    for (const mode_t mask : {022, 077}) {
        SCOPED_TRACE(mask);
        std::filesystem::remove("new.e2p");
        const mode_t previous = ::umask(mask);
        const CliResult run =
            RunCli({"set", "--create", "-s", "Serv0=s", "-s", "Port0=1", "new.e2p", "empty.e2p"});
        ::umask(previous);
        EXPECT_EQ(run.status, 0) << run.err;
        struct stat info {};
        ASSERT_EQ(::stat("new.e2p", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        ASSERT_EQ(::stat("empty.e2p", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u);
    }
}

// A failed write of the output is reported, not lost: the results, the help
// and the version alike.
struct FullOutputCase {
    const char* name;
    const char* arguments; // for the shell, after the program
};

class FullOutput : public CliTest, public testing::WithParamInterface<FullOutputCase> {};

TEST_P(FullOutput, IsReportedWithStatusTwo) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    WriteFileBytes("card.e2p", ErasedImage());
    const std::string command = std::string("'") + BRENVOLA_IMAGE_PROGRAM + "' " +
                                GetParam().arguments + " >/dev/full 2>err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const ImageBytes err = ReadFileBytes("err.txt");
    EXPECT_EQ(std::string(err.begin(), err.end()),
              "brenvola-image: standard output: No space left on device\n");
}

// clang-format off
const FullOutputCase FullOutputCases[] = {
    {"show", "show card.e2p"},
    {"help", "--help"},
    {"a command's help", "set --help"},
    {"version", "--version"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, FullOutput, testing::ValuesIn(FullOutputCases), NamedCase());

// After --create, the new name in the folder is synced as the file is.
TEST_F(CliTest, SetCreateSyncsTheFolder) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no strace";
    }
    // LeakSanitizer cannot run under ptrace: a sanitized build goes without it.
    const std::string command =
        std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ") +
        "strace -f -qq -e trace=openat,fsync -o trace.txt '" + BRENVOLA_IMAGE_PROGRAM +
        "' set --create -s Serv0=s -s Port0=1 new.e2p";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const ImageBytes bytes = ReadFileBytes("trace.txt");
    const std::string trace(bytes.begin(), bytes.end());
    // The folder "." opened as a directory, and its descriptor synced.
    const std::size_t open = trace.find("openat(AT_FDCWD, \".\", O_RDONLY|O_CLOEXEC|O_DIRECTORY");
    ASSERT_NE(open, std::string::npos) << trace;
    const std::size_t equals = trace.find("= ", open);
    const std::string fd = trace.substr(equals + 2, trace.find('\n', equals) - equals - 2);
    EXPECT_NE(trace.find("fsync(" + fd + ")", open), std::string::npos) << trace;
}

TEST_F(CliTest, SetRefusesAnArgumentThatIsNotUtf8) {
    WriteFileBytes("a.e2p", ErasedImage());
    const CliResult run = RunCli({"set", "-s", "Apn=\xE9t\xE9", "a.e2p", "new.e2p", "--create"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    for (const char* part : {"Apn", "UTF-8"}) {
        EXPECT_NE(run.err.find(part), std::string::npos) << "no \"" << part << "\" in " << run.err;
    }
    EXPECT_TRUE(ReadFileBytes("a.e2p") == ErasedImage());
    EXPECT_FALSE(FileExists("new.e2p"));
}

// A profile may come through a pipe: a process substitution, or standard
// input named /dev/stdin. A device is still refused.
TEST_F(CliTest, SetTakesAProfileFromAPipe) {
    if (std::system("bash -c true >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no bash";
    }
    const std::string program = std::string("'") + BRENVOLA_IMAGE_PROGRAM + "'";
    WriteFileBytes("a.e2p", ErasedImage());
    WriteFileBytes("b.e2p", ErasedImage());
    const std::string substituted = "bash -c \"" + program +
                                    " set --profile <(printf '{\\\"Apn\\\": \\\"x\\\"}')"
                                    " -s Serv0=s -s Port0=1 a.e2p\" 2>err-a.txt";
    const std::string piped = "printf '{\"Apn\": \"x\"}' | " + program +
                              " set --profile /dev/stdin -s Serv0=s -s Port0=1 b.e2p 2>err-b.txt";
    EXPECT_EQ(std::system(substituted.c_str()), 0);
    EXPECT_EQ(std::system(piped.c_str()), 0);
    SavedSettings s;
    s.serv[0] = "s";
    s.port[0] = "1";
    s.dns = DefaultDnsServer;
    s.apn = "x";
    EXPECT_TRUE(ReadFileBytes("a.e2p") == ImageOf(s));
    EXPECT_TRUE(ReadFileBytes("b.e2p") == ImageOf(s));
    EXPECT_TRUE(ReadFileBytes("err-a.txt").empty());
    EXPECT_TRUE(ReadFileBytes("err-b.txt").empty());

    WriteFileBytes("c.e2p", ErasedImage());
    const CliResult device = RunCli({"set", "--profile", "/dev/zero", "c.e2p"});
    EXPECT_EQ(device.status, 2);
    EXPECT_EQ(device.err, "brenvola-image: /dev/zero: neither a regular file nor a pipe\n");
    EXPECT_TRUE(ReadFileBytes("c.e2p") == ErasedImage());
}

// A profile larger than 1 MiB is refused after 1 MiB and one byte of it,
// however it comes: the bytes left in standard input after the run are
// counted by the command that reads it next (cat: wc alone counts a file
// from its size, not by reading).
struct ProfileInputCase {
    const char* name;
    bool piped;          // standard input from a pipe, or else from the file itself
    const char* profile; // set's --profile
};

class ProfileReadBound : public CliTest, public testing::WithParamInterface<ProfileInputCase> {};

TEST_P(ProfileReadBound, IsOneMiBAndOneByte) {
    constexpr long Total = 3 << 20; // 3 MiB of blanks
    const std::string blanks = "head -c " + std::to_string(Total) + " /dev/zero | tr '\\0' ' '";
    ASSERT_EQ(std::system((blanks + " >big.json").c_str()), 0);
    WriteFileBytes("a.e2p", ErasedImage());
    const std::string run = std::string("{ '") + BRENVOLA_IMAGE_PROGRAM + "' set --profile " +
                            GetParam().profile + " a.e2p 2>err.txt; echo $? >status.txt; " +
                            "cat | wc -c >rest.txt; }";
    const std::string command = GetParam().piped ? blanks + " | " + run : run + " <big.json";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const ImageBytes status = ReadFileBytes("status.txt");
    EXPECT_EQ(std::string(status.begin(), status.end()), "2\n");
    const ImageBytes err = ReadFileBytes("err.txt");
    EXPECT_NE(std::string(err.begin(), err.end()).find("larger than 1 MiB"), std::string::npos);
    const ImageBytes rest = ReadFileBytes("rest.txt");
    EXPECT_EQ(std::stol(std::string(rest.begin(), rest.end())), Total - (1 << 20) - 1);
    EXPECT_TRUE(ReadFileBytes("a.e2p") == ErasedImage());
}

// clang-format off
const ProfileInputCase ProfileInputCases[] = {
    {"standard input from a pipe", true, "-"},
    {"dev stdin from a pipe", true, "/dev/stdin"},
    {"standard input from a file", false, "-"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadBound, testing::ValuesIn(ProfileInputCases),
                         NamedCase());

// The "file" key of show's JSON Lines names a file whose name is not UTF-8
// as messages do, byte by byte, rather than with replacement characters.
TEST_F(CliTest, ShowJsonLinesNameAFileThatIsNotUtf8) {
    WriteFileBytes("caf\xE9.e2p", ErasedImage());
    WriteFileBytes("b.e2p", ErasedImage());
    const CliResult run = RunCli({"show", "--json", "caf\xE9.e2p", "b.e2p"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].rfind("{\"file\":\"caf\\\\xE9.e2p\",", 0), 0u) << lines[0];
}

} // namespace
