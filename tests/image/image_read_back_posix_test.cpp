// The read-back of a save against a file system that lies about what it
// kept (lying_file_system.cpp, mounted here through FUSE): the write reaches
// the system's cache as written and the medium with one byte inverted, so
// only a read-back that gets past the cache sees the change.

#include "image/image_hold.h"
#include "image/image_read_back.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace brenvola;

namespace {

// The byte lying_file_system.cpp inverts on its medium.
constexpr std::size_t LieOffset = 1000;

// The file system mounted on "mount" over "backing", in the current folder,
// for the object's life. Why it could not be had is in skip.
class LyingMount {
public:
    // mode: "", "refuse-direct" or "refuse-direct-reads" (lying_file_system.cpp).
    explicit LyingMount(const std::string& mode) {
        const char* program = BRENVOLA_LYING_FILE_SYSTEM;
        if (*program == '\0') {
            skip = "the lying file system was not built: libfuse3-dev was missing at configure";
            return;
        }
        if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) {
            skip = "mounting a FUSE file system needs root and /dev/fuse";
            return;
        }
        MakeFolder("backing");
        MakeFolder("mount");
        const std::string backing = Absolute("backing");
        mount_ = Absolute("mount");
        struct stat folder {};
        ::stat(mount_.c_str(), &folder);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int log = ::open("mount.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(log, STDERR_FILENO);
            ::execl(program, program, backing.c_str(), mount_.c_str(),
                    mode.empty() ? nullptr : mode.c_str(), nullptr);
            ::_exit(127);
        }
        // Mounted once the folder is on another device; a bounded wait.
        for (int tries = 0; tries < 500; ++tries) {
            struct stat now {};
            if (::stat(mount_.c_str(), &now) == 0 && now.st_dev != folder.st_dev) {
                return;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                std::ifstream log("mount.log");
                skip = "the FUSE mount failed: " + std::string(std::istreambuf_iterator<char>(log),
                                                               std::istreambuf_iterator<char>());
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        skip = "the FUSE mount did not come up";
    }

    ~LyingMount() {
        if (pid_ > 0) {
            ::umount2(mount_.c_str(), MNT_DETACH);
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    std::string skip;

private:
    static std::string Absolute(const char* name) {
        char here[4096];
        return std::string(::getcwd(here, sizeof here)) + "/" + name;
    }

    pid_t pid_ = -1;
    std::string mount_;
};

// What an ordinary read of the file gives: through the cache.
Bytes ReadThroughTheCache(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LyingCase {
    const char* what;
    const char* mode;     // how the file system takes O_DIRECT: "" as any other
    bool mappedElsewhere; // another program keeps the file's pages in memory
    ReadBackWay way;
};

class ReadBackOnALyingFileSystem : public TempDirTest,
                                   public ::testing::WithParamInterface<LyingCase> {};

TEST_P(ReadBackOnALyingFileSystem, SeesWhatTheMediumKept) {
    const LyingCase& c = GetParam();
    const LyingMount mount(c.mode);
    if (!mount.skip.empty()) {
        GTEST_SKIP() << mount.skip;
    }
    WriteFileBytes("backing/BRENVOLA.E2P", Pattern(2048, 1)); // before any look through it
    const char* const path = "mount/BRENVOLA.E2P";
    void* mapped = MAP_FAILED;
    if (c.mappedElsewhere) {
        // Pages that a program maps stay in memory whatever a drop asks.
        const int fd = ::open(path, O_RDONLY);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        mapped = ::mmap(nullptr, 2048, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        ASSERT_NE(mapped, MAP_FAILED) << std::strerror(errno);
        EXPECT_EQ(static_cast<volatile std::uint8_t*>(mapped)[0], Pattern(2048, 1)[0]);
    }

    const Bytes written = Pattern(2048, 2);
    {
        HeldImage held;
        Bytes image(2048);
        std::uint64_t size = 0;
        ASSERT_FALSE(held.Take(path, false, 0, image.data(), size).Failed());
        ASSERT_EQ(held.Save(written.data()).result, HeldSaveResult::Saved);
    }
    // The lie itself: the cache has the write, the medium has another byte.
    ASSERT_EQ(ReadThroughTheCache(path), written);
    const Bytes medium = ReadFileBytes("backing/BRENVOLA.E2P");
    ASSERT_EQ(medium.size(), 2048u);
    ASSERT_NE(medium[LieOffset], written[LieOffset]);

    const ReadBack back = ReadBackImage(path, written.data());
    EXPECT_FALSE(back.same);
    EXPECT_FALSE(back.error.Failed()) << back.error.code;
    EXPECT_EQ(back.firstDifference, LieOffset);
    EXPECT_EQ(back.way, c.way);

    if (mapped != MAP_FAILED) {
        ::munmap(mapped, 2048);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBackOnALyingFileSystem,
    ::testing::Values(LyingCase{"PastTheCache", "", false, ReadBackWay::Direct},
                      LyingCase{"PastTheCacheWhileAnotherProgramMapsTheFile", "", true,
                                ReadBackWay::Direct},
                      LyingCase{"AfterTheCacheDropWhereDirectOpensAreRefused", "refuse-direct",
                                false, ReadBackWay::AfterCacheDrop},
                      LyingCase{"AfterTheCacheDropWhereDirectReadsFail", "refuse-direct-reads",
                                false, ReadBackWay::AfterCacheDrop}),
    [](const ::testing::TestParamInfo<LyingCase>& info) { return std::string(info.param.what); });

} // namespace
