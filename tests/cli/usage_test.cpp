// The command line itself: help, version and usage errors.
#include "cli_run.h"

using namespace brenvola;

namespace {

// Runs the command line once for each row of a table and checks its exit status and what it
// prints. The single test body holds the rules that apply to every row; a row adds only its
// arguments, its status and the pieces of text to look for. The table is turned into tests at the
// end of the file, so a new case needs a new row and no new code.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // The table uses 0 for help and version and 2 for everything refused, missing files included.
    int status;
    // Each part must occur somewhere in standard output; their order is not checked, and an empty
    // list asks for nothing.
    std::vector<std::string> outParts;
    // The same for standard error. Most parts begin with the program's name or quote the argument
    // at fault, so they hold the message to its exact words.
    std::vector<std::string> errParts;
};

// TEST_P needs a class that is both the fixture and the source of the parameter; here CliTest
// brings the first and WithParamInterface the second.
class Usage : public CliTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, StatusAndMessages) {
    const CliResult run = RunCli(GetParam().args);
    // EXPECT and not ASSERT, so a wrong status still lets the texts be checked, and the error
    // output is printed with it.
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    for (const std::string& part : GetParam().outParts) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << " in " << run.out;
    }
    // The row of two missing files asks for both names, so the run must go on after the first file
    // fails. The rows for --wait quote the value as typed, up to twenty digits, so a number too
    // large to hold must be refused with the same message as 86401.
    for (const std::string& part : GetParam().errParts) {
        EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    }
    // A run writes to one stream only: a success leaves standard error empty, and a refusal leaves
    // standard output empty. So the usage printed for a call without arguments has to go to
    // standard error, while --help goes to standard output.
    if (GetParam().status == 0) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.out, "");
    }
    // The parser's own English never reaches the user.
    for (const char* theirs : {"The following", "not expected", "A subcommand", "required but",
                               "Could not convert", " missing"}) {
        // This holds for every row, so a message of the program's own that used one of these
        // phrases, such as " missing" with its space, would fail here too.
        EXPECT_EQ(run.err.find(theirs), std::string::npos) << theirs << " in " << run.err;
    }
    // Nothing the user typed reaches the terminal raw.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    // No row may leave an image behind, not even the one that passes --create, since a usage error
    // has to be found before anything is written.
    EXPECT_FALSE(FileExists("BRENVOLA.E2P"));
}

// clang-format off
const UsageCase UsageCases[] = {
    {"help", {"--help"}, 0, {"show", "check", "set", "diff", "Exit status"}, {}},
    {"show help", {"show", "--help"}, 0, {"--json", "--secrets", "FILE"}, {}},
    {"check help", {"check", "--help"}, 0, {"FILE"}, {}},
    {"set help", {"set", "--help"}, 0, {"--profile", "-s", "--create", "--wait SECONDS"}, {}},
    {"set help lists the settings and their values", {"set", "--help"}, 0,
     {"Serv0..Serv3", "up to 40 characters", "Port0..Port3", "above 65535 becomes 65535", "Dns",
      "Pin", "Apn", "User, Senha", "Ilive", "1 to 99", "TempoPgm", "1 to 999", "Pulso, Retenção",
      "Evento ao fechar, Evento ao abrir", "GSM850 PCS (Vivo) (0 to 4)", "on, off, true, false, 1, 0"},
     {}},
    {"diff help", {"diff", "--help"}, 0, {"FILE_A", "FILE_B"}, {}},
    {"version", {"--version"}, 0, {"brenvola-image 1."}, {}},
    {"nothing prints the usage", {}, 2, {}, {"Usage: brenvola-image", "show", "set"}},
    {"unknown subcommand", {"list"}, 2, {}, {"list"}},
    {"unknown option", {"show", "--yaml"}, 2, {}, {"brenvola-image: unexpected argument: --yaml"}},
    {"escape sequence as command", {"x\x1b[2J"}, 2, {}, {"brenvola-image: 'x\\x1B[2J' is not a command"}},
    {"escape sequence as extra argument", {"diff", "a.e2p", "b.e2p", "x\x1b[2J"}, 2, {},
     {"brenvola-image: unexpected argument: x\\x1B[2J"}},
    {"bidirectional override as command", {"\u202Eshow"}, 2, {}, {"'<U+202E>show' is not a command"}},
    {"diff of one file", {"diff", "a.e2p"}, 2, {}, {"brenvola-image: diff needs FILE_B"}},
    {"an option where the command goes", {"-x"}, 2, {},
     {"brenvola-image: a command is required: show, check, set or diff"}},
    {"two unknown options, in the order typed", {"show", "a.e2p", "--yaml", "--toml"}, 2, {},
     {"brenvola-image: unexpected arguments: --yaml --toml"}},
    {"set without a value", {"set", "-s"}, 2, {}, {"brenvola-image: --set needs a value"}},
    {"flag given a value", {"set", "--create=maybe", "-s", "Apn=a", "a.e2p"}, 2, {},
     {"brenvola-image: --create takes no value"}},
    {"show of two missing files", {"show", "a.e2p", "b.e2p"}, 2, {},
     {"brenvola-image: a.e2p: No such file", "brenvola-image: b.e2p: No such file"}},
    {"profile without its file", {"set", "--profile"}, 2, {}, {"brenvola-image: --profile needs a value"}},
    {"profile given twice", {"set", "--profile", "a.json", "--profile=b.json", "card.e2p"}, 2, {},
     {"brenvola-image: --profile is given twice"}},
    {"profile that is missing", {"set", "--profile", "nothing.json", "card.e2p"}, 2, {},
     {"nothing.json", "No such file or directory"}},
    {"file name that starts with -", {"show", "-x.E2P"}, 2, {},
     {"unexpected argument: -x.E2P", "a file name that starts with - goes after --"}},
    {"wait without its seconds", {"set", "-s", "Apn=a", "a.e2p", "--wait"}, 2, {},
     {"brenvola-image: --wait needs a value"}},
    {"wait of a negative number", {"set", "--wait", "-1", "-s", "Apn=a", "a.e2p"}, 2, {},
     {"brenvola-image: --wait: -1 is not a number of seconds from 0 to 86400"}},
    {"wait in fractions", {"set", "--wait=1.5", "-s", "Apn=a", "a.e2p"}, 2, {},
     {"brenvola-image: --wait: 1.5 is not a number of seconds from 0 to 86400"}},
    {"wait beyond a day", {"set", "--wait", "86401", "-s", "Apn=a", "a.e2p"}, 2, {},
     {"brenvola-image: --wait: 86401 is not a number of seconds from 0 to 86400"}},
    {"wait of a word", {"set", "--wait", "ten", "-s", "Apn=a", "a.e2p"}, 2, {},
     {"brenvola-image: --wait: ten is not a number of seconds from 0 to 86400"}},
    {"wait of a number too large for any clock", {"set", "--wait", "99999999999999999999", "-s", "Apn=a", "a.e2p"}, 2, {},
     {"brenvola-image: --wait: 99999999999999999999 is not a number of seconds from 0 to 86400"}},
    {"file name that starts with - after --", {"show", "--", "-x.E2P"}, 2, {},
     {"brenvola-image: -x.E2P: No such file or directory"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Usage, testing::ValuesIn(UsageCases), NamedCase());

} // namespace
