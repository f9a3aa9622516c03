// The command line itself: help, version and usage errors.
#include "cli_run.h"

namespace {

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> outParts;
    std::vector<std::string> errParts;
};

class Usage : public CliTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, StatusAndMessages) {
    const CliResult run = RunCli(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    for (const std::string& part : GetParam().outParts) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << " in " << run.out;
    }
    for (const std::string& part : GetParam().errParts) {
        EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    }
    if (GetParam().status == 0) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(FileExists("BRENVOLA.E2P"));
}

// clang-format off
const UsageCase UsageCases[] = {
    {"help", {"--help"}, 0, {"show", "check", "set", "diff", "Exit status"}, {}},
    {"show help", {"show", "--help"}, 0, {"--json", "--secrets", "FILE"}, {}},
    {"check help", {"check", "--help"}, 0, {"FILE"}, {}},
    {"set help", {"set", "--help"}, 0, {"--profile", "-s", "--create"}, {}},
    {"diff help", {"diff", "--help"}, 0, {"FILE_A", "FILE_B"}, {}},
    {"version", {"--version"}, 0, {"brenvola-image 1."}, {}},
    {"nothing", {}, 2, {}, {"subcommand"}},
    {"unknown subcommand", {"list"}, 2, {}, {"list"}},
    {"unknown option", {"show", "--yaml"}, 2, {}, {"--yaml"}},
    {"diff of one file", {"diff", "a.e2p"}, 2, {}, {"FILE_B"}},
    {"show of two files", {"show", "a.e2p", "b.e2p"}, 2, {}, {"b.e2p"}},
    {"profile without its file", {"set", "--profile"}, 2, {}, {"--profile"}},
    {"profile that is missing", {"set", "--profile", "nothing.json", "card.e2p"}, 2, {},
     {"nothing.json", "No such file or directory"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Usage, testing::ValuesIn(UsageCases), NamedCase());

} // namespace
