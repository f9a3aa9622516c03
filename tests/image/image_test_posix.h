#pragma once

// Scenarios that need POSIX: a child process that runs as another user or
// under a file size limit.

#include "child_limits_posix.h"
#include "image_test_support.h"

#include <functional>
#include <string>

namespace brenvola {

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
    // None: only the bounded wait, for a scenario that might hang.
    None,
    // Runs as an ordinary user, so that file and folder modes deny access
    // even when the tests run as root.
    Unprivileged,
    // Files may not grow past 1024 bytes (RLIMIT_FSIZE, which binds root too),
    // SIGXFSZ ignored as the programs ignore it at start-up.
    FileSizeLimit1024,
};

constexpr unsigned long ChildFileSizeLimit = 1024;

// Runs scenario in a forked child in the current folder, under restriction,
// recording its messages and close requests. The wait is bounded.
ChildOutcome RunInChild(ChildRestriction restriction, const std::function<bool()>& scenario);

} // namespace brenvola
