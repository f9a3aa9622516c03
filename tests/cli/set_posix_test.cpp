// set in cases that only POSIX systems can present: a device that takes no
// byte, and an argument whose bytes are not UTF-8 (a Windows command line is
// UTF-16 and cannot carry one).
#include "cli_run.h"
#include "saved_image.h"

#include <filesystem>

namespace {

TEST_F(CliTest, SetReportsAWriteFailureAsNotWritten) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const CliResult run = RunCli({"set", "-s", "Serv0=s", "-s", "Port0=1", "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "brenvola-image: /dev/full: not written: No space left on device\n");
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

} // namespace
