#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "image_bytes.h"
#include "program_run.h"
#include "work_folder.h"

namespace brenvola {

// What one run of brenvola-image did.
struct CliResult {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs the built brenvola-image (its path comes from the build) with args in
// the current folder, feeding input to its standard input.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "");

// The runs started all at once, each with its arguments; their results in
// the same order once every one has ended.
std::vector<CliResult> RunCliTogether(const std::vector<std::vector<std::string>>& runs);

// The runs started together and let on at one moment: each reads an empty
// profile, "--profile GATE" put after its command word, from a StartGate, so
// that on POSIX every run begins its work on the images at the same moment.
std::vector<CliResult> RunCliFromOneMoment(const std::vector<std::vector<std::string>>& runs);

// The same, started by launcher (a program that takes the command to run as
// its arguments).
CliResult RunCliThrough(const std::string& launcher, const std::vector<std::string>& args);

// The same as an unprivileged user when the tests run as root, so that file
// modes deny access (see CanRunUnprivileged).
CliResult RunCliUnprivileged(const std::vector<std::string>& args);

// POSIX only: the same with files limited to limitBytes, so that a write past
// the limit fails as a full card's would.
CliResult RunCliWithFileSizeLimit(unsigned long limitBytes, const std::vector<std::string>& args);

// Each test in a WorkFolder of its own.
class CliTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::optional<WorkFolder> folder_;
};

// Lines of a text, without their line feeds.
std::vector<std::string> Lines(const std::string& text);

// A case's name as a test name: letters and digits kept, the rest "_".
std::string TestNameOf(const std::string& caseName);

// For INSTANTIATE_TEST_SUITE_P over cases that have a name field.
struct NamedCase {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return TestNameOf(info.param.name);
    }
};

} // namespace brenvola
