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
    // Images made before the run, every byte 0x00 (a load replaces Ilive,
    // TempoPgm and Mode): files whose names hold a secret by a slip.
    std::vector<std::string> zeroImages = {};
};

class SecretsStayHidden : public CliTest, public testing::WithParamInterface<SecretCase> {};

TEST_P(SecretsStayHidden, InEveryMessage) {
    WriteFileBytes("a.e2p", ErasedImage());
    WriteFileBytes("b.e2p", ErasedImage());
    for (const std::string& name : GetParam().zeroImages) {
        WriteFileBytes(name, ZeroImage());
    }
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
    // A value that is not a text is told by its kind, not as a text.
    {"PIN as a boolean", {"set", "--profile", "-", "a.e2p"}, "{\"Pin\": true}", 2,
     {"<stdin>:1: Pin (hidden, a boolean): "}},
    {"password as a number", {"set", "--profile", "-", "a.e2p"}, "{\"Senha\": 1234}", 2,
     {"<stdin>:1: Senha (hidden, a number): "}},
    {"password of one character", {"set", "-s", "Senha=\x01", "a.e2p"}, "", 2,
     {"-s: Senha (hidden, 1 character): "}},
    // A secret typed where a file goes, after any separator, in the file's
    // message of every command. The pattern (*) is expanded on Windows only.
    {"password as the file to show", {"show", "Senha=topsecret"}, "", 2,
     {"brenvola-image: Senha=(hidden): No such file"}},
    {"PIN as the file to check", {"check", "Pin=1234"}, "", 2, {"brenvola-image: Pin=(hidden): "}},
    {"PIN after a colon as a file to diff", {"diff", "a.e2p", "Pin:1234"}, "", 2,
     {"brenvola-image: Pin:(hidden): "}},
    {"PIN as a file to show with its secrets", {"show", "--secrets", "Pin=1234"}, "", 2,
     {"brenvola-image: Pin=(hidden): "}},
    {"password after a comma as a second file", {"check", "a.e2p", "Senha,topsecret"}, "", 2,
     {"brenvola-image: Senha,(hidden): "}},
    {"password after a colon as a file to set", {"set", "-s", "Apn=a", "Senha:topsecret"}, "", 1,
     {"brenvola-image: Senha:(hidden): No such file"}},
    {"password after a blank as a file", {"show", "Senha topsecret"}, "", 2,
     {"brenvola-image: Senha (hidden): "}},
    {"password after a semicolon as a file", {"show", "b.e2p", "senha;topsecret"}, "", 2,
     {"brenvola-image: senha;(hidden): "}},
    {"password inside a file's name", {"show", "xSenha=topsecret"}, "", 2,
     {"brenvola-image: xSenha=(hidden): "}},
    {"password in a new image's name in a missing folder",
     {"set", "--create", "-s", "Apn=a", "cards/Senha=topsecret.e2p"}, "", 1,
     {"brenvola-image: cards/Senha=(hidden): the folder does not exist"}},
    {"password in a pattern that matches nothing", {"check", "Senha=topsecret*"}, "", 2,
     {"brenvola-image: Senha=(hidden): "}},
    {"password in a pattern that matches two files", {"diff", "Senha=topsecret*", "a.e2p"}, "", 2,
     {"brenvola-image: Senha=(hidden): "}, {"Senha=topsecret1.e2p", "Senha=topsecret2.e2p"}},
    {"PIN in the name of an image with replaced values", {"show", "--json", "Pin=1234.e2p"}, "", 0,
     {"brenvola-image: Pin=(hidden): Ilive: out of range"}, {"Pin=1234.e2p"}},
    {"PIN in the name of an image the save refuses", {"set", "-s", "Apn=a", "Pin=1234.e2p"}, "", 1,
     {"brenvola-image: Pin=(hidden): not written: "}, {"Pin=1234.e2p"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SecretsStayHidden, testing::ValuesIn(SecretCases), NamedCase());

} // namespace
