#pragma once

#include "image/image_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// What the image layer showed and requested through ImageSetup.
struct UiRecord {
    std::vector<std::string> messages;
    int closeRequests = 0;
};

// Routes the image layer's message box and close request into record.
void RecordUi(UiRecord& record);

// Each test runs in a fresh temporary folder of its own, as the current
// working directory, with the message box and close request recorded.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Dir() const { return dir_; }
    UiRecord ui;

private:
    std::string dir_;
    std::string previousDir_;
};

// Plain file helpers in the current folder.
void WriteFileBytes(const std::string& name, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& name);
bool FileExists(const std::string& name);
Bytes Pattern(std::size_t size, std::uint8_t seed);
Bytes ConfigImageBytes();
std::vector<std::string> FolderEntries();

// The outcome of a scenario run in a child process.
struct ChildOutcome {
    bool ran = false;     // the scenario ran to its end
    bool skipped = false; // the restriction is not available here
    std::string problem;  // why it did not run
    bool result = false;  // what the scenario returned
    UiRecord ui;          // what it showed and requested
};

// Skips the test when the restriction cannot be had on this machine, fails
// it when the child broke.
#define ASSERT_CHILD_RAN(outcome)                                                                  \
    do {                                                                                           \
        if ((outcome).skipped) {                                                                   \
            GTEST_SKIP() << (outcome).problem;                                                     \
        }                                                                                          \
        ASSERT_TRUE((outcome).ran) << (outcome).problem;                                           \
    } while (0)

enum class ChildRestriction {
    // Runs as an ordinary user, so that file and folder modes deny access
    // even when the tests run as root.
    Unprivileged,
    // Files may not grow past 1024 bytes (RLIMIT_FSIZE, which binds root too).
    FileSizeLimit1024,
};

constexpr unsigned long ChildFileSizeLimit = 1024;

// Runs scenario in a forked child in the current folder, under restriction,
// recording its messages and close requests. The wait is bounded.
ChildOutcome RunInChild(ChildRestriction restriction, const std::function<bool()>& scenario);

// Hands the current folder and everything in it to the user that
// RunInChild(Unprivileged) runs as; does nothing when not root.
void GiveFolderToUnprivilegedUser();

bool operator==(const SettingValue& a, const SettingValue& b);
std::ostream& operator<<(std::ostream& out, const SettingValue& value);
