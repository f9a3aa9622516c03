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
    for (const char* secret :
         {Secret, "12a45", "Secret", "\xC5\x81ukasz", "1234", "99999", "1e999", "topsecret"}) {
        EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
    }
    // The JSON library's own texts, which quote what they read, stay inside.
    EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << run.err;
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
    // Numbers the JSON library reads as fractions or cannot hold.
    {"PIN as a fraction", {"set", "--profile", "-", "a.e2p"}, "{\"Pin\": 1234.5}", 2,
     {"<stdin>:1", "Pin", "text is expected"}},
    {"password as a number too long for an integer", {"set", "--profile", "-", "a.e2p"},
     "{\"Senha\": 99999999999999999999}", 2, {"<stdin>:1", "Senha", "text is expected"}},
    {"password as a number too large for a fraction", {"set", "--profile", "-", "a.e2p"},
     "{\"Senha\": 1e999}", 2, {"<stdin>:1", "Senha", "text is expected"}},
    {"password outside quotes", {"set", "--profile", "-", "a.e2p"}, "{\"Senha\": topsecret}", 2,
     {"<stdin>:1:11", "double quotes"}},
    // -s without its equals sign, or with a key that runs into the value.
    {"password after a colon", {"set", "-s", "Senha:topsecret", "a.e2p"}, "", 2,
     {"-s Senha:(hidden)", "KEY=VALUE"}},
    {"password after a blank", {"set", "-s", "Senha topsecret", "a.e2p"}, "", 2,
     {"-s Senha (hidden)", "KEY=VALUE"}},
    {"password right after its name", {"set", "-s", "senhatopsecret", "a.e2p"}, "", 2,
     {"-s senha(hidden)", "KEY=VALUE"}},
    {"password in an unknown key", {"set", "-s", "Senha:topsecret=x", "a.e2p"}, "", 2,
     {"unknown setting \"Senha:(hidden)\""}},
    {"password as the profile's name", {"set", "--profile", "Senha=topsecret", "a.e2p"}, "", 2,
     {"Senha=(hidden): No such file"}},
    {"password as the value of a flag", {"set", "--create=Senha=topsecret", "-s", "Apn=a", "a.e2p"},
     "", 2, {"Senha=(hidden)"}},
    {"password after a short option", {"show", "-sSenha=topsecret", "a.e2p"}, "", 2,
     {"-sSenha=(hidden)"}},
    {"password as a forgotten -s alone", {"set", SenhaOption}, "", 2,
     {"did you mean -s Senha=(hidden)?"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SecretsStayHidden, testing::ValuesIn(SecretCases), NamedCase());

} // namespace
