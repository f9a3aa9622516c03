// Names of things that are not image files: a FIFO, a device, a serial line.
// Every command refuses them at once, without reading or writing a byte, with
// "not a regular file" and the status of any file error.
#include "cli_run.h"
#include "image/image_layout.h"
#include "saved_image.h"

#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace brenvola;

namespace {

struct NotAFileCase {
    const char* name;
    std::vector<std::string> args;
    const char* refused; // the name in the message
    int status;
};

class NotAFile : public CliTest, public testing::WithParamInterface<NotAFileCase> {
protected:
    void SetUp() override {
        CliTest::SetUp();
#ifndef _WIN32
        ASSERT_EQ(::mkfifo("fifo.e2p", 0666), 0);
        ASSERT_EQ(::symlink("fifo.e2p", "link-to-fifo.e2p"), 0);
        // A card's folder whose image is a FIFO.
        ASSERT_EQ(::mkdir("card", 0777), 0);
        ASSERT_EQ(::mkfifo("card/BRENVOLA.E2P", 0666), 0);
        // A socket's name stays after its descriptor is closed.
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(sock, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "socket.e2p");
        ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(sock);
#endif
        WriteFileBytes("good.e2p", ErasedImage());
    }
};

TEST_P(NotAFile, IsRefusedWithoutWaitingOrWriting) {
    const CliResult run = RunCli(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_NE(run.err.find(std::string(GetParam().refused) + ": not a regular file"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(ReadFileBytes("good.e2p") == ErasedImage());
}

const std::vector<std::string> Set = {"set", "-s", "Serv0=a", "-s", "Port0=1"};

std::vector<std::string> SetOn(const std::string& file) {
    std::vector<std::string> args = Set;
    args.push_back(file);
    return args;
}

// clang-format off
const NotAFileCase NotAFileCases[] = {
#ifdef _WIN32
    {"show serial line", {"show", "COM1"}, "COM1", 2},
    {"show aux with extension", {"show", "aux.e2p"}, "aux.e2p", 2},
    {"check nul with extension", {"check", "nul.e2p"}, "nul.e2p", 2},
    {"diff with NUL", {"diff", "good.e2p", "NUL"}, "NUL", 2},
    {"set serial line", SetOn("COM1"), "COM1", 1},
    {"set aux with extension", SetOn("aux.e2p"), "aux.e2p", 1},
    {"set nul with extension", SetOn("nul.e2p"), "nul.e2p", 1},
    // The console's own names, which CreateFile opens as the console.
    {"show console output", {"show", "CONOUT$"}, "CONOUT$", 2},
    {"check console input", {"check", "conin$"}, "conin$", 2},
    {"set console output", SetOn("CONOUT$"), "CONOUT$", 1},
    {"set console input", SetOn("CONIN$"), "CONIN$", 1},
#else
    {"show FIFO", {"show", "fifo.e2p"}, "fifo.e2p", 2},
    {"show json FIFO", {"show", "--json", "fifo.e2p"}, "fifo.e2p", 2},
    {"check FIFO", {"check", "fifo.e2p"}, "fifo.e2p", 2},
    {"diff with FIFO", {"diff", "good.e2p", "fifo.e2p"}, "fifo.e2p", 2},
    {"set FIFO", SetOn("fifo.e2p"), "fifo.e2p", 1},
    {"set link to FIFO", SetOn("link-to-fifo.e2p"), "link-to-fifo.e2p", 1},
    {"set create FIFO", {"set", "--create", "-s", "Serv0=a", "-s", "Port0=1", "fifo.e2p"}, "fifo.e2p", 1},
    {"set null device", SetOn("/dev/null"), "/dev/null", 1},
    {"set zero device", SetOn("/dev/zero"), "/dev/zero", 1},
    {"show folder whose image is a FIFO", {"show", "card/"}, "card/BRENVOLA.E2P", 2},
    {"set create in folder whose image is a FIFO", {"set", "--create", "-s", "Serv0=a", "-s", "Port0=1", "card"}, "card/BRENVOLA.E2P", 1},
    {"show zero device", {"show", "/dev/zero"}, "/dev/zero", 2},
    {"show socket", {"show", "socket.e2p"}, "socket.e2p", 2},
    {"check socket", {"check", "socket.e2p"}, "socket.e2p", 2},
    {"diff with socket", {"diff", "socket.e2p", "good.e2p"}, "socket.e2p", 2},
    {"set socket", SetOn("socket.e2p"), "socket.e2p", 1},
    {"set create socket", {"set", "--create", "-s", "Serv0=a", "-s", "Port0=1", "socket.e2p"}, "socket.e2p", 1},
#endif
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, NotAFile, testing::ValuesIn(NotAFileCases), NamedCase());

// The other images of the same run are written.
TEST_F(CliTest, SetGoesOnPastADevice) {
    WriteFileBytes("a.e2p", ErasedImage());
#ifdef _WIN32
    const char* const device = "nul.e2p";
#else
    const char* const device = "/dev/null";
#endif
    const CliResult run = RunCli({"set", "-s", "Serv0=a", "-s", "Port0=1", device, "a.e2p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("brenvola-image: ") + device + ": not a regular file\n");
    SavedSettings s;
    s.serv[0] = "a";
    s.port[0] = "1";
    s.dns = DefaultDnsServer;
    EXPECT_TRUE(ReadFileBytes("a.e2p") == ImageOf(s));
}

#ifndef _WIN32
// A symbolic link to an image is an image: its target is written, the link
// stays a link.
TEST_F(CliTest, SetWritesThroughALinkToAnImage) {
    WriteFileBytes("target.e2p", ErasedImage());
    ASSERT_EQ(::symlink("target.e2p", "link.e2p"), 0);
    const CliResult run = RunCli({"set", "-s", "Serv0=a", "-s", "Port0=1", "link.e2p"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink("link.e2p"));
    SavedSettings s;
    s.serv[0] = "a";
    s.port[0] = "1";
    s.dns = DefaultDnsServer;
    EXPECT_TRUE(ReadFileBytes("target.e2p") == ImageOf(s));
}
#endif

} // namespace
