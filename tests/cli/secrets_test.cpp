// Pin and Senha are never printed without --secrets, in any message of any
// command: a refusal says what is wrong by length, position and code point.
#include "cli_run.h"
#include "saved_image.h"

using namespace brenvola;

namespace {

const char* const Secret = "MySecretPassword123";

struct SecretCase {
    const char* name;
    std::vector<std::string> args;
    const char* input; // standard input
    int status;
    std::vector<std::string> errParts; // what the message does say
};

class SecretsStayHidden : public CliTest, public testing::WithParamInterface<SecretCase> {};

TEST_P(SecretsStayHidden, InEveryMessage) {
    WriteFileBytes("a.e2p", ErasedImage());
    WriteFileBytes("b.e2p", ErasedImage());
    const CliResult run = RunCli(GetParam().args, GetParam().input);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    for (const std::string& part : GetParam().errParts) {
        EXPECT_NE(run.err.find(part), std::string::npos) << "no \"" << part << "\" in " << run.err;
    }
    for (const char* secret : {Secret, "12a45", "Secret", "\xC5\x81ukasz"}) {
        EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
    }
    EXPECT_TRUE(ReadFileBytes("a.e2p") == ErasedImage());
}

const std::string SenhaOption = std::string("Senha=") + Secret;

// clang-format off
const SecretCase SecretCases[] = {
    {"PIN too long", {"set", "-s", "Pin=12a45", "a.e2p"}, "", 2, {"-s: Pin", "5 characters", "longer than the field's 4"}},
    {"password too long", {"set", "-s", SenhaOption, "a.e2p"}, "", 2, {"Senha", "19 characters"}},
    {"password with a character outside Windows-1252", {"set", "-s", "senha=\xC5\x81ukasz", "a.e2p"}, "", 2,
     {"senha", "U+0141 at position 1"}},
    {"password with a control character", {"set", "-s", "Senha=Secret\r", "a.e2p"}, "", 2, {"U+000D at position 7"}},
    {"password in a profile", {"set", "--profile", "-", "a.e2p"},
     "{\"Senha\": \"MySecretPassword123\"}", 2, {"<stdin>:1", "Senha", "19 characters"}},
    {"password in a cut profile", {"set", "--profile", "-", "a.e2p"},
     "{\"Senha\": \"MySecretPassword123", 2, {"<stdin>:1", "JSON"}},
    {"password given twice", {"set", "-s", "Senha=Secret", "-s", "SENHA=Secret", "a.e2p"}, "", 2,
     {"SENHA", "twice"}},
    {"password as a forgotten -s", {"set", "-s", "Apn=a", SenhaOption}, "", 2,
     {"Senha=(hidden)", "did you mean -s Senha=(hidden)?"}},
    {"password as a command", {SenhaOption}, "", 2, {"'Senha=(hidden)' is not a command"}},
    {"password as an extra argument", {"diff", "a.e2p", "b.e2p", SenhaOption}, "", 2,
     {"unexpected argument: Senha=(hidden)"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SecretsStayHidden, testing::ValuesIn(SecretCases), NamedCase());

} // namespace
