// set disturbed from outside while it works, as only POSIX systems can show
// it: its image swapped between read and save, a signal in the middle of a
// batch, a reader of its messages that went away, a storage that fills up.
// strace holds a system call up on its way in, so that the test acts in the
// gap every time rather than by luck.
#include "cli_run.h"
#include "saved_image.h"

#include "image/image_file.h"
#include "image/image_hold.h"
#include "image/image_layout.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace brenvola;
namespace fs = std::filesystem;

namespace {

bool HaveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls until ready() or ProgramTimeoutSeconds; false on time-out.
template <class Ready> bool WaitUntil(Ready ready) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(ProgramTimeoutSeconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// brenvola-image run in the background under strace, each `call` (on path
// only, when one is given) held up for a second on its way in. Pid() is the
// program's own process, for signals.
class SlowedRun {
public:
    SlowedRun(const std::string& call, const std::string& path,
              const std::vector<std::string>& args) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        // LeakSanitizer cannot run under ptrace: a sanitized build goes without it.
        std::vector<std::string> command = {
            "/usr/bin/env",
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0",
            "strace",
            "-f",
            "-qq",
            "-o",
            "/dev/null"};
        if (!path.empty()) {
            command.insert(command.end(), {"-P", path});
        }
        command.insert(command.end(),
                       {"-e", "trace=" + call, "-e", "inject=" + call + ":delay_enter=1000000",
                        "/bin/sh", "-c", "echo $$ >\"$0\"; exec \"$@\"",
                        (io_.folder() / "pid").string(), BRENVOLA_IMAGE_PROGRAM});
        command.insert(command.end(), args.begin(), args.end());
        const fs::path io = io_.folder();
        { std::ofstream(io / "in"); }
        thread_ = std::thread([this, command, io] {
            result_.status = RunProgram(command, {}, io / "in", io / "out", io / "err");
        });
    }
    ~SlowedRun() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    pid_t Pid() {
        std::string text;
        WaitUntil([&] {
            text = Slurp(io_.folder() / "pid");
            return !text.empty() && text.back() == '\n';
        });
        return static_cast<pid_t>(std::atol(text.c_str()));
    }

    CliResult Finish() {
        thread_.join();
        result_.out = Slurp(io_.folder() / "out");
        result_.err = Slurp(io_.folder() / "err");
        return result_;
    }

private:
    TemporaryFolder io_; // outside the test's folder, so that no run sees it
    CliResult result_;
    std::thread thread_;
};

// Whether process pid is stopped in system call number (SYS_...) on a
// descriptor of the file named name, as strace holds it on its way in (the
// loader's reads of the libraries pass that way too).
bool InSystemCallOn(pid_t pid, long number, const std::string& name) {
    const std::string process = "/proc/" + std::to_string(pid);
    std::ifstream in(process + "/syscall");
    long current = -1;
    std::string descriptor;
    if (!(in >> current >> descriptor) || current != number) {
        return false;
    }
    std::error_code ignored;
    const fs::path target = fs::read_symlink(
        process + "/fd/" + std::to_string(std::stol(descriptor, nullptr, 16)), ignored);
    return target.filename() == name;
}

SavedSettings FirstServer() {
    SavedSettings s;
    s.serv[0] = "s";
    s.port[0] = "1";
    s.dns = "10.0.0.53";
    return s;
}

// The name swapped after set read the image and before it saved: the save
// goes to the file that was read and locked, never to what the name names
// now, and no new file is made without --create.
struct SwapCase {
    const char* name;
    bool linkToPhoto; // the name then names a link to photo.jpg; else nothing
};

class SetAfterASwap : public CliTest, public testing::WithParamInterface<SwapCase> {};

TEST_P(SetAfterASwap, WritesTheFileItRead) {
    if (!HaveStrace()) {
        GTEST_SKIP() << "no strace";
    }
    SavedSettings s = FirstServer();
    s.pin = "1234";
    WriteFileBytes("c.e2p", ImageOf(s));
    ImageBytes photo(4096);
    for (std::size_t i = 0; i < photo.size(); ++i) {
        photo[i] = static_cast<std::uint8_t>(i * 7);
    }
    WriteFileBytes("photo.jpg", photo);
    SlowedRun run("pread64", "c.e2p", {"set", "-s", "Apn=x", "c.e2p"});
    // Held up in the read of the image: the lock is taken and the name was
    // checked.
    const pid_t pid = run.Pid();
    ASSERT_TRUE(WaitUntil([pid] { return InSystemCallOn(pid, SYS_pread64, "c.e2p"); }));
    ASSERT_EQ(::rename("c.e2p", "moved.e2p"), 0);
    if (GetParam().linkToPhoto) {
        ASSERT_EQ(::symlink("photo.jpg", "c.e2p"), 0);
    }
    const CliResult result = run.Finish();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(ReadFileBytes("photo.jpg") == photo) << "the photo was written over";
    s.apn = "x";
    EXPECT_TRUE(ReadFileBytes("moved.e2p") == ImageOf(s));
    struct stat info {};
    if (GetParam().linkToPhoto) {
        ASSERT_EQ(::lstat("c.e2p", &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
    } else {
        EXPECT_FALSE(FileExists("c.e2p")) << "an image was made without --create";
    }
}

const SwapCase SwapCases[] = {
    {"replaced by a link to a photo", true},
    {"renamed away", false},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetAfterASwap, testing::ValuesIn(SwapCases), NamedCase());

// A signal in the middle of a batch of new cards: the card in hand is
// finished, the others are not touched, and the run says so and ends as
// interrupted. SIGKILL, which nothing can catch, leaves no empty or partial
// file under an image's name.
struct SignalCase {
    const char* name;
    int signal;
    std::string err; // unread for SIGKILL: only strace speaks then
};

class SetInterrupted : public CliTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(SetInterrupted, FinishesTheCardInHandOnly) {
    if (!HaveStrace()) {
        GTEST_SKIP() << "no strace";
    }
    SlowedRun run("write,pwrite64", "",
                  {"set", "--create", "-s", "Serv0=s", "-s", "Port0=1", "-s", "Dns=10.0.0.53",
                   "a.e2p", "b.e2p", "c.e2p"});
    const pid_t pid = run.Pid();
    // The first card's file, under whatever name, is being written.
    ASSERT_TRUE(WaitUntil([] { return !FolderEntries().empty(); }));
    ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    const CliResult result = run.Finish();
    EXPECT_EQ(result.status, 128 + GetParam().signal) << result.err;
    if (GetParam().signal == SIGKILL) {
        for (const std::string& name : FolderEntries()) {
            if (name == "a.e2p") {
                EXPECT_EQ(fs::file_size(name), ImageSize) << "a part of an image under its name";
            } else {
                EXPECT_EQ(name.rfind(".a.e2p.", 0), 0u) << name;
            }
        }
        return;
    }
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a.e2p"});
    EXPECT_TRUE(ReadFileBytes("a.e2p") == ImageOf(FirstServer()));
}

const std::string Interrupted =
    "brenvola-image: interrupted after 1 of 3 images: 2 images were not touched\n";
const SignalCase SignalCases[] = {
    {"Ctrl-C", SIGINT, Interrupted},
    {"terminal closed", SIGHUP, Interrupted},
    {"polite kill", SIGTERM, Interrupted},
    {"SIGKILL", SIGKILL, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetInterrupted, testing::ValuesIn(SignalCases), NamedCase());

// Ctrl-C while set waits for an image that another run holds: it stops
// waiting at once, and the image is not touched.
TEST_F(CliTest, SetStopsWaitingForAHeldImageOnCtrlC) {
    WriteFileBytes("held.e2p", ImageOf(FirstServer()));
    HeldImage held;
    std::uint8_t scratch[ImageSize];
    std::uint64_t size = 0;
    const ImageError error = held.Take("held.e2p", false, 0, scratch, size);
    ASSERT_FALSE(error.Failed()) << error.code;
    const TemporaryFolder io;
    std::thread runner;
    int status = -1;
    const std::vector<std::string> command = {"/bin/sh",
                                              "-c",
                                              "echo $$ >\"$0\"; exec \"$@\"",
                                              (io.folder() / "pid").string(),
                                              BRENVOLA_IMAGE_PROGRAM,
                                              "set",
                                              "-s",
                                              "Apn=x",
                                              "held.e2p"};
    { std::ofstream(io.folder() / "in"); }
    runner = std::thread([&] {
        status =
            RunProgram(command, {}, io.folder() / "in", io.folder() / "out", io.folder() / "err");
    });
    // The program has the image open: it waits for the lock.
    pid_t pid = 0;
    const bool waiting = WaitUntil([&] {
        pid = static_cast<pid_t>(std::atol(Slurp(io.folder() / "pid").c_str()));
        if (pid <= 0) {
            return false;
        }
        const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
        std::error_code ignored;
        for (const auto& fd : fs::directory_iterator(fds, ignored)) {
            if (fs::read_symlink(fd.path(), ignored).filename() == "held.e2p") {
                return true;
            }
        }
        return false;
    });
    if (waiting) {
        ::kill(pid, SIGINT);
    }
    runner.join();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(status, 128 + SIGINT);
    EXPECT_EQ(Slurp(io.folder() / "err"),
              "brenvola-image: interrupted after 0 of 1 image: 1 image was not touched\n");
    EXPECT_TRUE(ReadFileBytes("held.e2p") == ImageOf(FirstServer()));
}

// Every card warns, and nobody reads the warnings (`2>&1 | head -1` once
// head has ended): every card is still written, and the status is the
// images'.
TEST_F(CliTest, SetWritesEveryImageWhenItsReaderIsGone) {
    ImageBytes start = ImageOf(FirstServer());
    PutWord(start, Address::Ilive, 150); // out of range: the rewrite warns
    const std::vector<std::string> cards = {"1.e2p", "2.e2p", "3.e2p", "4.e2p", "5.e2p"};
    for (const std::string& card : cards) {
        WriteFileBytes(card, start);
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    std::vector<std::string> args = {BRENVOLA_IMAGE_PROGRAM, "set", "-s", "Apn=a"};
    args.insert(args.end(), cards.begin(), cards.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL); // as a shell starts a pipeline's commands
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    SavedSettings s = FirstServer();
    s.apn = "a";
    for (const std::string& card : cards) {
        EXPECT_TRUE(ReadFileBytes(card) == ImageOf(s)) << card << " not written";
    }
}

// A small ext2 file system with 1 KiB blocks, mounted in the test's folder
// (root only), filled until one block is left.
class NearlyFullVolume {
public:
    NearlyFullVolume() {
        const std::string image = (io_.folder() / "fs.img").string();
        const std::string make = "truncate -s 256K '" + image + "' && mkfs.ext2 -q -b 1024 -m 0 '" +
                                 image + "' >/dev/null 2>&1 && mkdir -p vol && mount -o loop '" +
                                 image + "' vol 2>/dev/null";
        mounted_ = ::geteuid() == 0 && std::system(make.c_str()) == 0;
    }
    ~NearlyFullVolume() {
        if (mounted_) {
            ::umount("vol");
        }
    }
    bool mounted() const { return mounted_; }
    // Fills the volume, then frees the filler's last block.
    void LeaveOneBlock() {
        std::FILE* filler = std::fopen("vol/filler", "wb");
        const std::vector<char> block(1024, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
        fs::resize_file("vol/filler", fs::file_size("vol/filler") / 1024 * 1024 - 1024);
    }

private:
    TemporaryFolder io_;
    bool mounted_ = false;
};

// A write that fails part-way on a full card puts back what the file held:
// an empty image stays empty and the run says "not written", truthfully.
TEST_F(CliTest, SetPutsBackAnImageItCouldNotWriteWhole) {
    NearlyFullVolume volume;
    if (!volume.mounted()) {
        GTEST_SKIP() << "no loop mount here (needs root)";
    }
    WriteFileBytes("vol/empty.e2p", {});
    volume.LeaveOneBlock();
    const CliResult run = RunCli({"set", "-s", "Serv0=s", "-s", "Port0=1", "vol/empty.e2p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "brenvola-image: vol/empty.e2p: not written: No space left on device\n");
    EXPECT_EQ(fs::file_size("vol/empty.e2p"), 0u);
}

} // namespace
