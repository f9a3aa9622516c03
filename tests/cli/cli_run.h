#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image_bytes.h"

// What one run of brenvola-image did.
struct CliResult {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs the built brenvola-image (its path comes from the build) with args in
// the current folder, feeding input to its standard input.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "");

// The same, started by launcher (a program that takes the command to run as
// its arguments).
CliResult RunCliThrough(const std::string& launcher, const std::vector<std::string>& args);

// The same as an unprivileged user when the tests run as root, so that file
// modes deny access; false when that cannot be had here.
bool CanRunUnprivileged();
CliResult RunCliUnprivileged(const std::vector<std::string>& args);

// POSIX only: the same with files limited to limitBytes (RLIMIT_FSIZE, which
// binds root too) and SIGXFSZ ignored, so that a write past the limit fails
// as a full card's would.
CliResult RunCliWithFileSizeLimit(unsigned long limitBytes, const std::vector<std::string>& args);

// Each test in a fresh temporary folder that is the current folder.
class CliTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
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
