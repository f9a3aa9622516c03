// A profile's file: read whole up to 1 MiB, a pipe as a shell gives one, and
// nothing else.

#include "profile/profile_check.h"
#include "profile/profile_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "work_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace brenvola;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends; for a
// pipe, that close is what gives the reader its end of file. Binary mode keeps the sizes exact on
// Windows.
void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

TEST(ProfileFile, ReadsAFileUpTo1MiBAndRefusesALargerOneUnread) {
    const WorkFolder folder;
    const std::string profile = "{\"Apn\": \"zap\"}";
    WriteText("small.json", profile);
    // Spaces after the JSON bring the file to exactly 1,048,576 bytes: 14 of profile and 1,048,562
    // of padding. The next file has one more and is the smallest to be refused.
    WriteText("limit.json", profile + std::string(1024 * 1024 - profile.size(), ' '));
    WriteText("large.json", profile + std::string(1024 * 1024 - profile.size() + 1, ' '));

    const ProfileFile small = ReadProfileFile("small.json");
    EXPECT_EQ(small.outcome, ProfileFileOutcome::Read);
    EXPECT_EQ(small.text, profile);
    EXPECT_EQ(ReadProfileFile("limit.json").outcome, ProfileFileOutcome::Read);
    const ProfileFile large = ReadProfileFile("large.json");
    EXPECT_EQ(large.outcome, ProfileFileOutcome::TooLarge);
    // No part of a file that is too large is handed on, so a cut profile cannot be parsed by
    // mistake.
    EXPECT_TRUE(large.text.empty());
}

TEST(ProfileFile, TellsWhyItCouldNotBeRead) {
    const WorkFolder folder;
    std::filesystem::create_directory("folder.json");
    const ProfileFile missing = ReadProfileFile("missing.json");
    EXPECT_EQ(missing.outcome, ProfileFileOutcome::Failed);
    EXPECT_EQ(missing.error.kind, ImageErrorKind::Missing);
    EXPECT_EQ(missing.error.code, ENOENT);
    const ProfileFile folderProfile = ReadProfileFile("folder.json");
    // A folder is there but cannot be read as a profile, so it fails like a missing file and only
    // the error kind tells them apart.
    EXPECT_EQ(folderProfile.outcome, ProfileFileOutcome::Failed);
    EXPECT_EQ(folderProfile.error.kind, ImageErrorKind::Folder);
}

// The whole check refuses a profile at its file, before any text is parsed.
TEST(ProfileFile, CheckingAProfileRefusesItsFileFirst) {
    const WorkFolder folder;
    const CheckedProfile checked = CheckProfileFile("missing.json");
    EXPECT_FALSE(checked.ok);
    ASSERT_TRUE(checked.refusal);
    // File is the third refusal kind beside Text and Value; its details are in refusal->file.
    EXPECT_EQ(checked.refusal->kind, ProfileRefusalKind::File);
    EXPECT_EQ(checked.refusal->file.error.kind, ImageErrorKind::Missing);
    WriteText("good.json", "{\"Dns\": \"8.8.4.4\"}");
    const CheckedProfile good = CheckProfileFile("good.json");
    ASSERT_TRUE(good.ok);
    ASSERT_EQ(good.changes.size(), 1u);
    EXPECT_EQ(good.changes[0].taken.text, "8.8.4.4");
}

#ifndef _WIN32
TEST(ProfileFile, ADeviceIsRefusedWithoutAWait) {
    // /dev/zero has no end, so it must be refused for what it is; reading it up to the limit would
    // give TooLarge.
    const ProfileFile device = ReadProfileFile("/dev/zero");
    EXPECT_EQ(device.outcome, ProfileFileOutcome::NotFileNorPipe);
    EXPECT_EQ(device.error.kind, ImageErrorKind::NotRegularFile);
}

TEST(ProfileFile, APipeIsReadAsItsWriterWritesIt) {
    const WorkFolder folder;
    ASSERT_EQ(::mkfifo("pipe.json", 0600), 0);
    // Opening a pipe for writing waits until a reader opens it, so the writer needs its own
    // thread; on the test's thread it would block before the read began.
    std::thread writer([] { WriteText("pipe.json", "{\"User\": \"u\"}"); });
    const ProfileFile piped = ReadProfileFile("pipe.json");
    // Joined before the expectations, as destroying a thread that is still joinable ends the
    // program.
    writer.join();
    EXPECT_EQ(piped.outcome, ProfileFileOutcome::Read);
    EXPECT_EQ(piped.text, "{\"User\": \"u\"}");
}
#endif

} // namespace
