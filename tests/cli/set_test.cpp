// set through the built program: the bytes it writes, the input it refuses
// before touching any file, and each image handled on its own.
#include "cli_run.h"
#include "image/image_file.h"
#include "image/image_hold.h"
#include "image/image_layout.h"
#include "saved_image.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

using namespace brenvola;

namespace {

const std::string DefaultDns = DefaultDnsServer;

// An image the window saved with server 1 filled in.
ImageBytes ServerOneImage() {
    SavedSettings s;
    s.serv[0] = "srv.example";
    s.port[0] = "5000";
    s.dns = "10.0.0.53";
    return ImageOf(s);
}

SavedSettings ServerOneSaved() {
    SavedSettings s;
    s.serv[0] = "srv.example";
    s.port[0] = "5000";
    s.dns = "10.0.0.53";
    return s;
}

struct WrittenCase {
    const char* name;
    std::vector<std::string> options;
    SavedSettings (*expected)();
    // The image before: ServerOneSaved unless given.
    SavedSettings (*start)() = nullptr;
    const char* profile = nullptr; // on standard input, before the options
    // The one warning line expected, after "warning: ", when the field
    // keeps something else than given or the device cannot use it.
    std::string warning = "";
};

class SetWrites : public CliTest, public testing::WithParamInterface<WrittenCase> {};

TEST_P(SetWrites, TheImageTheWindowWouldSave) {
    WriteFileBytes("card.e2p", ImageOf(GetParam().start ? GetParam().start() : ServerOneSaved()));
    std::vector<std::string> args = {"set"};
    if (GetParam().profile != nullptr) {
        args.insert(args.end(), {"--profile", "-"});
    }
    for (const std::string& option : GetParam().options) {
        args.push_back("-s");
        args.push_back(option);
    }
    args.push_back("card.e2p");
    const CliResult run = RunCli(args, GetParam().profile ? GetParam().profile : "");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string warning =
        GetParam().warning.empty()
            ? ""
            : "brenvola-image: card.e2p: warning: " + GetParam().warning + "\n";
    EXPECT_EQ(run.err, warning);
    const ImageBytes expected = ImageOf(GetParam().expected());
    const ImageBytes actual = ReadFileBytes("card.e2p");
    EXPECT_TRUE(actual == expected) << FirstDifference(expected, actual);
}

SavedSettings With(void (*change)(SavedSettings&)) {
    SavedSettings s = ServerOneSaved();
    change(s);
    return s;
}

// Every list on its last item and direct mode on.
SavedSettings AllOtherWay() {
    return With([](SavedSettings& s) {
        s.pgm = 1;
        s.e1 = 1;
        s.e2 = 1;
        s.band = 4;
        s.mode = 0x31;
    });
}

SavedSettings ModeOnlyOff() {
    SavedSettings s = AllOtherWay();
    s.mode = 0x30;
    return s;
}

// A profile at the size limit, padded with white space.
const std::string OneMiBProfile = "{\"Apn\": \"x\"}" + std::string((1 << 20) - 12, ' ');

// clang-format off
const WrittenCase WrittenCases[] = {
    {"empty profile: saved as loaded", {}, [] { return ServerOneSaved(); }, nullptr, "{}"},
    {"servers and APN", {"Serv1=b.example", "Port1=6000", "Apn=zap.vivo.com.br", "User=vivo"},
     [] { return With([](SavedSettings& s) {
         s.serv[1] = "b.example"; s.port[1] = "6000"; s.apn = "zap.vivo.com.br"; s.user = "vivo"; }); }},
    {"names in any case", {"serv0=other.example", "PORT0=7000"},
     [] { return With([](SavedSettings& s) { s.serv[0] = "other.example"; s.port[0] = "7000"; }); }},
    {"port above 65535 capped", {"Port0=65536"},
     [] { return With([](SavedSettings& s) { s.port[0] = "65535"; }); }, nullptr, nullptr,
     "besides what was asked, the save changed Port0: 65536 stored as 65535"},
    {"port 99999 capped", {"Port0=99999"},
     [] { return With([](SavedSettings& s) { s.port[0] = "65535"; }); }, nullptr, nullptr,
     "besides what was asked, the save changed Port0: 99999 stored as 65535"},
    {"port keeps leading zeros", {"Port0=00080"},
     [] { return With([](SavedSettings& s) { s.port[0] = "00080"; }); }},
    // What leaving the window's field keeps: any text the integer conversion
    // takes, as written, unless above 65535.
    {"negative port kept as the window keeps it", {"Port0=-5"},
     [] { return With([](SavedSettings& s) { s.port[0] = "-5"; }); }},
    {"port with a leading blank kept", {"Port0= 80"},
     [] { return With([](SavedSettings& s) { s.port[0] = " 80"; }); }},
    {"hexadecimal port kept", {"Port0=$1F"},
     [] { return With([](SavedSettings& s) { s.port[0] = "$1F"; }); }},
    {"port from a profile number", {}, [] { return With([](SavedSettings& s) { s.port[0] = "-7"; }); },
     nullptr, "{\"Port0\": -7}"},
    {"empty keep-alive and relay time", {"Ilive=", "TempoPgm="},
     [] { return With([](SavedSettings& s) { s.ilive = 10; s.tempoPgm = 1; }); }, nullptr, nullptr,
     "besides what was asked, the save changed Ilive: (empty) stored as 10; TempoPgm: (empty) "
     "stored as 1"},
    {"zero keep-alive and relay time", {"Ilive=00", "TempoPgm=0"},
     [] { return With([](SavedSettings& s) { s.ilive = 10; s.tempoPgm = 1; }); }, nullptr, nullptr,
     "besides what was asked, the save changed Ilive: 00 stored as 10; TempoPgm: 0 stored as 1"},
    {"largest keep-alive and relay time", {"Ilive=99", "TempoPgm=999"},
     [] { return With([](SavedSettings& s) { s.ilive = 99; s.tempoPgm = 999; }); }},
    {"relay latch by caption", {"Pgm=Retenção"},
     [] { return With([](SavedSettings& s) { s.pgm = 1; }); }},
    {"relay latch without accent or case", {"Pgm=RETENCAO"},
     [] { return With([](SavedSettings& s) { s.pgm = 1; }); }},
    {"relay pulse by position", {"Pgm=0", "E1=0", "E2=0", "Band=0", "Mode=0"},
     [] { return ServerOneSaved(); }, AllOtherWay},
    {"inputs on opening", {"E1=Evento ao abrir", "E2=1"},
     [] { return With([](SavedSettings& s) { s.e1 = 1; s.e2 = 1; }); }},
    {"relay pulse and inputs on closing by caption",
     {"Pgm=pulso", "E1=evento ao fechar", "E2=Evento ao fechar", "Band=PGSM"},
     [] { return With([](SavedSettings& s) { s.mode = 0x31; }); }, AllOtherWay},
    {"band DCS", {"Band=DCS"}, [] { return With([](SavedSettings& s) { s.band = 1; }); }},
    {"band PCS", {"Band=pcs"}, [] { return With([](SavedSettings& s) { s.band = 2; }); }},
    {"band EGSM DCS", {"Band=EGSM DCS (Outras)"},
     [] { return With([](SavedSettings& s) { s.band = 3; }); }},
    {"band GSM850 PCS", {"Band=GSM850 PCS (Vivo)"},
     [] { return With([](SavedSettings& s) { s.band = 4; }); }},
    {"band by position", {"Band=3"}, [] { return With([](SavedSettings& s) { s.band = 3; }); }},
    {"direct mode on", {"Mode=on"}, [] { return With([](SavedSettings& s) { s.mode = 0x31; }); }},
    {"direct mode true", {"Mode=TRUE"}, [] { return With([](SavedSettings& s) { s.mode = 0x31; }); }},
    {"direct mode 1", {"Mode=1"}, [] { return With([](SavedSettings& s) { s.mode = 0x31; }); }},
    {"direct mode off", {"Mode=off"}, ModeOnlyOff, AllOtherWay},
    {"direct mode false", {"Mode=False"}, ModeOnlyOff, AllOtherWay},
    {"hidden PIN", {"Pin=1234"}, [] { return With([](SavedSettings& s) { s.pin = "1234"; }); }},
    {"Windows-1252 accents", {"User=José", "Senha=ação€"},
     [] { return With([](SavedSettings& s) { s.user = "Jos\xE9"; s.senha = "a\xE7\xE3o\x80"; }); }},
    {"empty DNS gets the default", {"Dns="},
     [] { return With([](SavedSettings& s) { s.dns = DefaultDns; }); }, nullptr, nullptr,
     "besides what was asked, the save changed Dns: (empty) stored as " + DefaultDns},
    {"blank DNS kept with a warning", {"Dns= "},
     [] { return With([](SavedSettings& s) { s.dns = " "; }); }, nullptr, nullptr,
     "Dns: \" \" is not a dotted IPv4 address"},
    {"DNS by name kept with a warning", {"Dns=dns.example"},
     [] { return With([](SavedSettings& s) { s.dns = "dns.example"; }); }, nullptr, nullptr,
     "Dns: \"dns.example\" is not a dotted IPv4 address"},
    {"server address at its 40 characters", {"Serv3=" + std::string(40, 'x'), "Port3=1"},
     [] { return With([](SavedSettings& s) { s.serv[3] = std::string(40, 'x'); s.port[3] = "1"; }); }},
    {"APN at its 30 characters", {"Apn=" + std::string(30, 'a')},
     [] { return With([](SavedSettings& s) { s.apn = std::string(30, 'a'); }); }},
    {"a second server added", {"Serv2=c.example", "Port2=1"},
     [] { return With([](SavedSettings& s) { s.serv[2] = "c.example"; s.port[2] = "1"; }); }},
    {"profile of exactly 1 MiB", {}, [] { return With([](SavedSettings& s) { s.apn = "x"; }); },
     nullptr, OneMiBProfile.c_str()},
    {"profile with the file key of show's JSON Lines", {},
     [] { return With([](SavedSettings& s) { s.apn = "x"; }); }, nullptr,
     "{\"file\": \"cards/a.E2P\", \"Apn\": \"x\"}"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SetWrites, testing::ValuesIn(WrittenCases), NamedCase());

// A profile given on standard input, or none (nullptr); any bytes, NUL included.
struct ProfileText {
    std::optional<std::string> text;
    ProfileText(std::nullptr_t) {}
    ProfileText(const char* json) : text(json) {}
    ProfileText(std::string json) : text(std::move(json)) {}
};

// Bad input: exit 2, a message that names the key and the value (and the
// profile's line), and no file touched, not even the ones that would be fine.
struct BadInputCase {
    const char* name;
    std::vector<std::string> options; // -s values
    ProfileText profile;
    std::vector<std::string> messageParts;
    std::vector<std::string> more = {}; // further arguments, before the files
};

class SetRefusesInput : public CliTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(SetRefusesInput, WithExitTwoAndNothingWritten) {
    const ImageBytes before = ServerOneImage();
    WriteFileBytes("a.e2p", before);
    WriteFileBytes("b.e2p", ErasedImage());
    std::vector<std::string> args = {"set"};
    const std::optional<std::string>& profile = GetParam().profile.text;
    if (profile) {
        args.insert(args.end(), {"--profile", "-"});
    }
    for (const std::string& option : GetParam().options) {
        args.insert(args.end(), {"-s", option});
    }
    args.insert(args.end(), GetParam().more.begin(), GetParam().more.end());
    args.insert(args.end(), {"a.e2p", "b.e2p", "new.e2p", "--create"});
    const CliResult run = RunCli(args, profile.value_or(""));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    for (const std::string& part : GetParam().messageParts) {
        EXPECT_NE(run.err.find(part), std::string::npos) << "no \"" << part << "\" in " << run.err;
    }
    EXPECT_TRUE(ReadFileBytes("a.e2p") == before);
    EXPECT_TRUE(ReadFileBytes("b.e2p") == ErasedImage());
    EXPECT_FALSE(FileExists("new.e2p"));
    EXPECT_FALSE(FileExists("Apn=zap"));
}

// clang-format off
const BadInputCase BadInputCases[] = {
    {"unknown key", {"Server=x"}, nullptr, {"Server"}},
    {"no equals sign", {"Apn"}, nullptr, {"Apn", "KEY=VALUE"}},
    {"same key twice", {"Apn=a", "APN=b"}, nullptr, {"APN", "twice"}},
    {"port with a letter", {"Port0=8o"}, nullptr, {"Port0", "8o", "number"}},
    {"port of six digits", {"Port2=123456"}, nullptr, {"Port2", "123456", "5 characters"}},
    {"port with a trailing blank", {"Port0=80 "}, nullptr, {"Port0", "number"}},
    {"port of a sign alone", {"Port0=-"}, nullptr, {"Port0", "number"}},
    {"port of blanks", {"Port0=   "}, nullptr, {"Port0", "number"}},
    {"keep-alive above 99", {"Ilive=100"}, nullptr, {"Ilive", "100", "1 to 99"}},
    {"relay time above 999", {"TempoPgm=1000"}, nullptr, {"TempoPgm", "1000", "1 to 999"}},
    {"keep-alive not a number", {"Ilive=ten"}, nullptr, {"Ilive", "ten"}},
    {"keep-alive in hexadecimal", {"Ilive=$A"}, nullptr, {"Ilive", "$A"}},
    {"server longer than 40", {"Serv0=" + std::string(41, 'x')}, nullptr, {"Serv0", "40"}},
    {"PIN longer than 4", {"Pin=12345"}, nullptr, {"Pin", "5 characters", "4"}},
    {"accent that takes the 41st byte", {"Serv0=" + std::string(39, 'x') + "éé"}, nullptr, {"Serv0"}},
    {"character outside Windows-1252", {"User=Łukasz"}, nullptr, {"User", "Ł", "U+0141 at position 1"}},
    // Control characters: a line end from a Windows text file, DEL, C1.
    {"carriage return", {"Apn=zap.vivo.com.br\r"}, nullptr, {"Apn", "\\x0D", "U+000D at position 16"}},
    {"line feed", {"User=a\nb"}, nullptr, {"User", "U+000A"}},
    {"escape", {"Serv0=a\x1b[2J"}, nullptr, {"Serv0", "U+001B"}},
    {"delete", {"Apn=a\x7f"}, nullptr, {"Apn", "U+007F"}},
    {"C1 control", {"User=a\xC2\x90"}, nullptr, {"User", "U+0090"}},
    {"profile carriage return", {}, "{\"Apn\": \"zap\\r\"}", {"<stdin>:1", "Apn", "U+000D"}},
    {"invisible character shown by its code", {"User=a\u200Bb"}, nullptr, {"User", "a<U+200B>b", "U+200B"}},
    // Slips that would write something else than meant.
    {"empty profile name", {"Apn=a"}, nullptr, {"--profile", "empty"}, {"--profile", ""}},
    {"nothing to set", {}, nullptr, {"nothing to set"}},
    {"forgotten -s", {"Serv0=a", "Port0=1"}, nullptr, {"Apn=zap", "did you mean -s Apn=zap?"}, {"Apn=zap"}},
    {"forgotten -s in any case", {"Serv0=a", "Port0=1"}, nullptr, {"did you mean -s apn=zap?"}, {"apn=zap"}},
    {"forgotten -s and nothing else", {}, nullptr, {"did you mean -s Apn=zap?"}, {"Apn=zap"}},
    // Seen as typed: on Windows, before * and ? are expanded as a pattern.
    {"forgotten -s with * in a secret's value", {"Apn=a"}, nullptr,
     {"brenvola-image: Senha=(hidden): no such image; did you mean -s Senha=(hidden)?"}, {"Senha=ab*cd"}},
    {"forgotten -s with ? and nothing else", {}, nullptr, {"did you mean -s Apn=z?p?"}, {"Apn=z?p"}},
    {"emoji", {"Apn=net\xF0\x9F\x93\xB6"}, nullptr, {"Apn", "Windows-1252"}},
    {"unknown band", {"Band=LTE"}, nullptr, {"Band", "LTE", "GSM850 PCS (Vivo)"}},
    {"list position past the end", {"Pgm=2"}, nullptr, {"Pgm", "2"}},
    {"mode word", {"Mode=yes"}, nullptr, {"Mode", "yes"}},
    {"profile malformed", {}, "{\n  \"Apn\": \"a\",\n  \"User\": \n}", {"<stdin>:4", "JSON"}},
    {"profile duplicate key", {}, "{\"Apn\": \"a\",\n\"apn\": \"b\"}", {"<stdin>:2", "apn", "twice"}},
    {"profile unknown key", {}, "{\n\n  \"Servidor\": \"x\"}", {"<stdin>:3", "Servidor"}},
    {"profile keep-alive as boolean", {}, "{\"Ilive\": true}", {"<stdin>:1", "Ilive", "true"}},
    {"profile keep-alive with a fraction", {}, "{\"Ilive\": 1.5}", {"Ilive", "1.5"}},
    {"profile keep-alive negative", {}, "{\"Ilive\": -3}", {"Ilive", "-3"}},
    {"profile port above the field", {}, "{\"Port0\": 123456}", {"Port0", "123456"}},
    {"profile address as number", {}, "{\"Serv0\": 5}", {"Serv0", "5"}},
    {"profile null", {}, "{\"Apn\": null}", {"Apn", "null"}},
    {"profile nested object", {}, "{\"Apn\": {\"a\": 1}}", {"Apn", "object"}},
    {"profile list value", {}, "{\"Band\": [1]}", {"Band", "list"}},
    {"profile not an object", {}, "[]", {"<stdin>:1", "object"}},
    {"profile empty", {}, "", {"<stdin>", "JSON"}},
    {"profile not UTF-8", {}, "{\"User\": \"Jos\xE9\"}", {"<stdin>:1", "UTF-8"}},
    {"profile trailing text", {}, "{} x", {"<stdin>:1", "JSON"}},
    {"profile NUL byte and more after the object", {}, std::string("{\"Apn\": \"zap\"}\0garbage", 22),
     {"<stdin>:1", "NUL"}},
    {"profile over 1 MiB", {}, std::string(1 << 20, ' ') + "{}", {"<stdin>", "1 MiB"}},
    {"profile word outside quotes", {}, "{\n  \"Apn\": zap}", {"<stdin>:2:10", "double quotes"}},
    {"profile control character inside quotes", {}, "{\"Apn\": \"a\tb\"}", {"<stdin>:1:11", "U+0009"}},
    {"profile number of 100000 digits", {}, "{\"Ilive\": " + std::string(100000, '9') + "}",
     {"<stdin>:1", "Ilive", "(100000 characters)"}},
    {"profile fraction of 100000 digits", {}, "{\"Ilive\": 1." + std::string(99998, '0') + "}",
     {"<stdin>:1", "Ilive", "(100000 characters)"}},
    {"profile address as a fraction", {}, "{\"Serv0\": 1.5}", {"Serv0", "text is expected"}},
    {"profile file name that is not a text", {}, "{\"Apn\": \"a\", \"file\": 5}", {"<stdin>:1", "file", "text"}},
    {"profile good, option bad", {"Ilive=0x10"}, "{\"Apn\": \"a\"}", {"-s", "Ilive", "0x10"}},
    {"profile UTF-16 cut in a character", {}, "\xFF\xFE{", {"<stdin>", "UTF-16", "odd"}},
    {"profile UTF-16 with a lone surrogate", {}, "\xFE\xFF\xD8\x41\x41\x41",
     {"<stdin>", "UTF-16", "surrogate"}},
    {"profile UTF-32 little-endian", {}, std::string("\xFF\xFE\0\0{\0\0\0}\0\0\0", 12),
     {"<stdin>: ", "UTF-32 is not read", "UTF-8 or UTF-16"}},
    {"profile UTF-32 big-endian", {}, std::string("\0\0\xFE\xFF\0\0\0{\0\0\0}", 12),
     {"<stdin>: ", "UTF-32 is not read", "UTF-8 or UTF-16"}},
    // A \u escape of half a UTF-16 pair alone names no character; told at its backslash.
    {"profile escape of a lone high surrogate", {}, "{\"Apn\": \"\\ud800\"}",
     {"<stdin>:1:10: ", "lone surrogate"}},
    {"profile escape of a lone low surrogate", {}, "{\"Apn\": \"a\\uDC00b\"}",
     {"<stdin>:1:11: ", "lone surrogate"}},
    {"profile escape of a high surrogate before a letter's", {}, "{\"Apn\": \"\\ud800\\u0041\"}",
     {"<stdin>:1:10: ", "lone surrogate"}},
    {"profile escape of a high surrogate before text", {}, "{\n\"Apn\": \"\\uD83Dx\"}",
     {"<stdin>:2:9: ", "lone surrogate"}},
    {"profile escape that JSON does not have", {}, "{\"Apn\": \"\\q\"}",
     {"<stdin>:1:11: ", "a backslash escape that JSON does not have"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SetRefusesInput, testing::ValuesIn(BadInputCases), NamedCase());

// A long value is echoed by its start and its length, not whole.
TEST_F(CliTest, SetCutsALongValueInItsMessage) {
    WriteFileBytes("a.e2p", ErasedImage());
    // As long as a profile may be (1 MiB).
    const std::string profile = "{\"Apn\": \"" + std::string(1000000, 'a') + "\"}";
    const CliResult run = RunCli({"set", "--profile", "-", "a.e2p"}, profile);
    EXPECT_EQ(run.status, 2);
    EXPECT_LT(run.err.size(), 300u) << run.err.substr(0, 300);
    EXPECT_NE(run.err.find("(1000000 characters)"), std::string::npos) << run.err.substr(0, 300);
    EXPECT_TRUE(ReadFileBytes("a.e2p") == ErasedImage());
}

// A profile in the form show --json prints, lists also by position and
// numbers also as strings; -s options apply after it.
TEST_F(CliTest, SetTakesAProfileThenTheOptions) {
    WriteFileBytes("card.e2p", ErasedImage());
    WriteFileBytes("profile.json", {});
    {
        std::ofstream("profile.json") << R"({
  "Serv0": "a.example", "Port0": 4000,
  "Serv1": "b.example", "Port1": "4001",
  "Ilive": "5", "TempoPgm": 30,
  "Pgm": 1, "E1": "Evento ao abrir", "Band": "dcs",
  "Mode": true, "Apn": "apn.example", "Senha": "pässword"
})";
    }
    const CliResult run =
        RunCli({"set", "--profile", "profile.json", "-s", "Apn=other", "card.e2p"});
    EXPECT_EQ(run.status, 0) << run.err;
    SavedSettings s;
    s.serv[0] = "a.example";
    s.port[0] = "4000";
    s.serv[1] = "b.example";
    s.port[1] = "4001";
    s.dns = DefaultDns;
    s.ilive = 5;
    s.tempoPgm = 30;
    s.pgm = 1;
    s.e1 = 1;
    s.band = 1;
    s.mode = 0x31;
    s.apn = "other";
    s.senha = "p\xE4ssword";
    const ImageBytes expected = ImageOf(s);
    EXPECT_TRUE(ReadFileBytes("card.e2p") == expected)
        << FirstDifference(expected, ReadFileBytes("card.e2p"));
}

// A profile in a folder whose name the 8-bit code page may not hold, in
// UTF-8 and as PowerShell 5.1 saves text: UTF-16 with a byte order mark, in
// either byte order, with CRLF line ends.
TEST_F(CliTest, SetTakesAUtf8OrUtf16ProfileFromAnAccentedFolder) {
    const std::u16string profile = u"{\r\n  \"Pgm\": \"Retenção\",\r\n  \"User\": \"José\",\r\n"
                                   u"  \"Apn\": \"zap.vivo.com.br\"\r\n}\r\n";
    const std::string profileUtf8 = "{\r\n  \"Pgm\": \"Reten\xC3\xA7\xC3\xA3o\",\r\n  \"User\": "
                                    "\"Jos\xC3\xA9\",\r\n  \"Apn\": \"zap.vivo.com.br\"\r\n}\r\n";
    const std::string folder = "Cart\xC3\xB5"
                               "es";
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    SavedSettings expected = ServerOneSaved();
    expected.pgm = 1;
    expected.user = "Jos\xE9";
    expected.apn = "zap.vivo.com.br";
    for (const char* encoding : {"UTF-8", "UTF-16 LE", "UTF-16 BE"}) {
        SCOPED_TRACE(encoding);
        const bool littleEndian = encoding == std::string("UTF-16 LE");
        ImageBytes bytes(profileUtf8.begin(), profileUtf8.end());
        if (encoding != std::string("UTF-8")) {
            bytes = littleEndian ? ImageBytes{0xFF, 0xFE} : ImageBytes{0xFE, 0xFF};
            for (const char16_t c : profile) {
                const auto low = static_cast<std::uint8_t>(c & 0xFF);
                const auto high = static_cast<std::uint8_t>(c >> 8);
                bytes.push_back(littleEndian ? low : high);
                bytes.push_back(littleEndian ? high : low);
            }
        }
        const std::string path = folder + separator + "perfil.json";
        WriteFileBytes(path, bytes);
        WriteFileBytes("card.e2p", ServerOneImage());
        const CliResult run = RunCli({"set", "--profile", path, "card.e2p"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(ReadFileBytes("card.e2p") == ImageOf(expected))
            << FirstDifference(ImageOf(expected), ReadFileBytes("card.e2p"));
    }
}

// Settings not named keep what the load gives: the image's values, or the
// defaults in place of bad ones; everything outside the settings is erased.
TEST_F(CliTest, SetKeepsWhatTheLoadGivesForSettingsNotNamed) {
    ImageBytes image = ServerOneImage();
    PutText(image, Address::Pin, "4321");
    image[Address::Band] = 3;
    PutBytes(image, Address::Apn, std::string(31, 'z')); // unterminated: loads empty
    PutWord(image, Address::Ilive, 0);                   // out of range: loads 10
    PutWord(image, Address::TempoPgm, 1000);             // out of range: loads 1
    image[Address::E2] = 7;                              // no such item: loads 0
    image[Address::Mode] = 0x01;                         // reads as off
    image[300] = 0x12;                                   // free byte
    PutText(image, Address::User, "u");
    image[Address::User + 5] = 0x00; // after the text's zero byte
    WriteFileBytes("card.e2p", image);
    const CliResult run = RunCli({"set", "-s", "Port1=1", "-s", "Serv1=b", "card.e2p"});
    EXPECT_EQ(run.status, 0) << run.err;
    SavedSettings s = ServerOneSaved();
    s.serv[1] = "b";
    s.port[1] = "1";
    s.pin = "4321";
    s.band = 3;
    s.user = "u";
    const ImageBytes expected = ImageOf(s);
    EXPECT_TRUE(ReadFileBytes("card.e2p") == expected)
        << FirstDifference(expected, ReadFileBytes("card.e2p"));
}

// What the rewrite drops besides what was asked is told in one warning line
// per image; the image is written all the same and the status stays 0.
struct DropCase {
    const char* name;
    void (*change)(ImageBytes&); // on an image the window saved with server 1
    std::vector<std::string> options;
    std::vector<std::string> told;    // parts of the warning; none: no warning
    std::vector<std::string> notTold; // what the line must not hold
};

class SetWarns : public CliTest, public testing::WithParamInterface<DropCase> {};

TEST_P(SetWarns, OfWhatTheRewriteDrops) {
    ImageBytes image = ServerOneImage();
    GetParam().change(image);
    WriteFileBytes("card.e2p", image);
    std::vector<std::string> args = {"set"};
    for (const std::string& option : GetParam().options) {
        if (option[0] != '-') {
            args.push_back("-s");
        }
        args.push_back(option);
    }
    args.push_back("card.e2p");
    const CliResult run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(ReadFileBytes("card.e2p"), image);
    if (GetParam().told.empty()) {
        EXPECT_EQ(run.err, "");
        return;
    }
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("brenvola-image: card.e2p: warning: ", 0), 0u) << run.err;
    for (const std::string& part : GetParam().told) {
        EXPECT_NE(run.err.find(part), std::string::npos) << "no \"" << part << "\" in " << run.err;
    }
    for (const std::string& part : GetParam().notTold) {
        EXPECT_EQ(run.err.find(part), std::string::npos) << "\"" << part << "\" in " << run.err;
    }
}

// clang-format off
const DropCase DropCases[] = {
    {"nothing dropped", [](ImageBytes&) {}, {"Apn=a"}, {}, {}},
    {"an erased image's blanks are no loss", [](ImageBytes& i) { i = ErasedImage(); },
     {"Serv0=s", "Port0=1"}, {}, {}},
    {"a serial number outside every setting",
     [](ImageBytes& i) { PutBytes(i, 1000, "SN0123456789"); }, {"Apn=a"},
     {"bytes 1000 to 1011", "erased"}, {"Apn"}},
    {"keep-alive out of range", [](ImageBytes& i) { PutWord(i, Address::Ilive, 150); },
     {"Apn=a"}, {"Ilive", "150", "10"}, {}},
    {"a value whose first byte only is erased", [](ImageBytes& i) { PutWord(i, Address::Ilive, 0xFF00); },
     {"Apn=a"}, {"Ilive", "65280", "10"}, {}},
    {"an asked setting's old value is no loss", [](ImageBytes& i) { PutWord(i, Address::Ilive, 150); },
     {"Ilive=20"}, {}, {}},
    {"bytes after a text", [](ImageBytes& i) { PutText(i, Address::User, "u"); i[Address::User + 9] = 'x'; },
     {"Apn=a"}, {"User", "after"}, {}},
    {"an unterminated password is not echoed",
     [](ImageBytes& i) { PutBytes(i, Address::Senha, "topsecretvalue16"); }, {"Apn=a"},
     {"Senha", "unterminated"}, {"topsecret"}},
    {"a port capped and a flag byte", [](ImageBytes& i) { i[Address::Mode] = 0x01; },
     {"Port0=99999"}, {"Port0: 99999 stored as 65535", "Mode", "0x01"}, {}},
    {"quiet", [](ImageBytes& i) { PutWord(i, Address::Ilive, 150); }, {"Apn=a", "--quiet"}, {}, {}},
    {"a short file that held what is written", [](ImageBytes& i) { i.resize(1500); },
     {"--any-size", "Serv0=srv.example"},
     {"the 1500-byte file written out as a whole image of 2048 bytes"}, {"erased", "rewritten"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SetWarns, testing::ValuesIn(DropCases), NamedCase());

// The window's save checks, on each image's resulting settings: refused with
// the window's reasons, the file left as it was, the other images written.
TEST_F(CliTest, SetRefusesAnImageTheWindowWouldNotSave) {
    ImageBytes noServer = ErasedImage();
    PutText(noServer, Address::Port2, "9");
    WriteFileBytes("empty.e2p", noServer);
    WriteFileBytes("good.e2p", ServerOneImage());
    const CliResult run = RunCli({"set", "-s", "Serv1=b.example", "empty.e2p", "good.e2p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> expectedLines = {
        "brenvola-image: empty.e2p: not written: Servidor 1 é obrigatório (Serv0, "
        "Port0)",
        "brenvola-image: empty.e2p: not written: Servidor 2 preenchimento incorreto (Serv1, Port1)",
        "brenvola-image: empty.e2p: not written: Servidor 3 preenchimento incorreto (Serv2, Port2)",
        "brenvola-image: good.e2p: not written: Servidor 2 preenchimento incorreto (Serv1, Port1)",
    };
    EXPECT_EQ(Lines(run.err), expectedLines);
    EXPECT_TRUE(ReadFileBytes("empty.e2p") == noServer);
    EXPECT_TRUE(ReadFileBytes("good.e2p") == ServerOneImage());
}

// A file that cannot be loaded or saved gets one line with the system's
// reason and is left as it was; the others are written; the status says so.
TEST_F(CliTest, SetGoesOnPastFilesThatCannotBeWritten) {
    WriteFileBytes("first.e2p", ErasedImage());
    WriteFileBytes("last.e2p", ErasedImage());
    // A folder named like the image is not a card's folder (folder_test.cpp).
    std::filesystem::create_directories("folder.e2p/BRENVOLA.E2P");
    const CliResult run =
        RunCli({"set", "-s", "Serv0=s", "-s", "Port0=1", "first.e2p", "missing.e2p",
                "folder.e2p/BRENVOLA.E2P", "no/such/folder.e2p", "last.e2p"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[0].rfind("brenvola-image: missing.e2p: No such file or directory", 0), 0u);
    EXPECT_EQ(lines[1], "brenvola-image: folder.e2p/BRENVOLA.E2P: Is a directory");
    EXPECT_EQ(lines[2].rfind("brenvola-image: no/such/folder.e2p: No such file or directory", 0),
              0u);
    SavedSettings s;
    s.serv[0] = "s";
    s.port[0] = "1";
    s.dns = DefaultDns;
    EXPECT_TRUE(ReadFileBytes("first.e2p") == ImageOf(s));
    EXPECT_TRUE(ReadFileBytes("last.e2p") == ImageOf(s));
    EXPECT_FALSE(FileExists("missing.e2p"));
}

TEST_F(CliTest, SetCreateMakesAMissingImageAsTheFirstUseDoes) {
    WriteFileBytes("empty.e2p", {});
    const CliResult run =
        RunCli({"set", "--create", "-s", "Serv0=s", "-s", "Port0=1", "new.e2p", "empty.e2p"});
    EXPECT_EQ(run.status, 0) << run.err;
    SavedSettings s;
    s.serv[0] = "s";
    s.port[0] = "1";
    s.dns = DefaultDns;
    EXPECT_TRUE(ReadFileBytes("new.e2p") == ImageOf(s));
    EXPECT_TRUE(ReadFileBytes("empty.e2p") == ImageOf(s));

    // A refused image is not created.
    const CliResult refused = RunCli({"set", "--create", "-s", "Apn=a", "other.e2p"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(FileExists("other.e2p"));
}

// With --any-size, as in the window: only the first 2048 bytes are the image,
// a longer file keeps its tail, a shorter one is written out whole.
TEST_F(CliTest, SetOnShortAndLongFiles) {
    ImageBytes longFile = ServerOneImage();
    longFile.resize(3000, 0x42);
    WriteFileBytes("long.e2p", longFile);
    ImageBytes shortFile = ServerOneImage();
    shortFile.resize(200);
    WriteFileBytes("short.e2p", shortFile);
    const CliResult run = RunCli({"set", "--any-size", "-s", "Apn=x", "long.e2p", "short.e2p"});
    EXPECT_EQ(run.status, 0) << run.err;
    SavedSettings s = ServerOneSaved();
    s.apn = "x";
    ImageBytes expectedLong = ImageOf(s);
    expectedLong.resize(3000, 0x42);
    EXPECT_TRUE(ReadFileBytes("long.e2p") == expectedLong);
    // The short file loads with zeros after its end: Ilive and the rest
    // take their defaults; the texts past byte 200 are empty.
    SavedSettings fromShort = ServerOneSaved();
    fromShort.apn = "x";
    EXPECT_TRUE(ReadFileBytes("short.e2p") == ImageOf(fromShort))
        << FirstDifference(ImageOf(fromShort), ReadFileBytes("short.e2p"));
}

// set writes only images: a file that is neither empty nor 2048 bytes long
// (a log beside the cards, a photo, the profile itself) is refused, left as
// it was, and the images are still written.
TEST_F(CliTest, SetRefusesAFileThatIsNotAnImage) {
    const std::string logLine = "2024-05-02 10:00:01 sinal GPRS ok\r\n"; // 35 bytes
    std::string log;
    for (int i = 0; i < 32; ++i) {
        log += logLine;
    }
    WriteFileBytes("GPRSLOG.TXT", ImageBytes(log.begin(), log.end()));
    const ImageBytes photo(3000, 0xD8);
    WriteFileBytes("photo.jpg", photo);
    const ImageBytes shortByOne(2047, 0xFF);
    WriteFileBytes("short.e2p", shortByOne);
    const std::string profile = "{\"Apn\": \"zap\"}";
    WriteFileBytes("p.json", ImageBytes(profile.begin(), profile.end()));
    WriteFileBytes("card.e2p", ServerOneImage());
    WriteFileBytes("empty.e2p", {});
    WriteFileBytes("one.e2p", {0xFF});
    const CliResult run = RunCli({"set", "--profile", "p.json", "-s", "Serv0=gprs.example.com",
                                  "-s", "Port0=9000", "GPRSLOG.TXT", "card.e2p", "empty.e2p",
                                  "p.json", "photo.jpg", "short.e2p", "one.e2p"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expectedLines = {
        "brenvola-image: GPRSLOG.TXT: not an image: 1120 bytes",
        "brenvola-image: p.json: not an image: 14 bytes",
        "brenvola-image: photo.jpg: not an image: 3000 bytes",
        "brenvola-image: short.e2p: not an image: 2047 bytes",
        "brenvola-image: one.e2p: not an image: 1 byte",
    };
    EXPECT_EQ(Lines(run.err), expectedLines);
    EXPECT_TRUE(ReadFileBytes("GPRSLOG.TXT") == ImageBytes(log.begin(), log.end()));
    EXPECT_TRUE(ReadFileBytes("p.json") == ImageBytes(profile.begin(), profile.end()));
    EXPECT_TRUE(ReadFileBytes("photo.jpg") == photo);
    EXPECT_TRUE(ReadFileBytes("short.e2p") == shortByOne);
    EXPECT_TRUE(ReadFileBytes("one.e2p") == ImageBytes{0xFF});
    SavedSettings s = ServerOneSaved();
    s.serv[0] = "gprs.example.com";
    s.port[0] = "9000";
    s.apn = "zap";
    EXPECT_TRUE(ReadFileBytes("card.e2p") == ImageOf(s));
    s.dns = DefaultDns; // the empty file starts erased, as on first use
    EXPECT_TRUE(ReadFileBytes("empty.e2p") == ImageOf(s))
        << FirstDifference(ImageOf(s), ReadFileBytes("empty.e2p"));
}

// What is missing in a path is named: the folder of a new image, or the
// whole name (an unset variable in a script).
TEST_F(CliTest, SetNamesAMissingFolderAndAnEmptyName) {
    WriteFileBytes("card.e2p", ErasedImage());
    const CliResult run = RunCli(
        {"set", "--create", "-s", "Serv0=s", "-s", "Port0=1", "newdir/x.e2p", "", "card.e2p"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expectedLines = {
        "brenvola-image: newdir/x.e2p: the folder does not exist",
        "brenvola-image: empty file name",
    };
    EXPECT_EQ(Lines(run.err), expectedLines);
    EXPECT_FALSE(FileExists("newdir"));
    SavedSettings s;
    s.serv[0] = "s";
    s.port[0] = "1";
    s.dns = DefaultDns;
    EXPECT_TRUE(ReadFileBytes("card.e2p") == ImageOf(s));
}

// Concurrency rows: runs started together, round after round, and let on to
// the image at one moment (RunCliFromOneMoment), so that their reads and
// writes overlap. A lost change or a lost file shows in some rounds only, so
// every round is checked. With the lock taken away, or with --create's old
// read-then-save, eight runs let on together failed within the first four
// rounds of every try (docs/PERFORMANCE.md has the counts).
constexpr std::size_t RunsAtOnce = 8;
#if defined(_WIN32)
// Under Wine the runs are not let on together, and every start is slow.
constexpr int ConcurrentRounds = 25;
#elif defined(BRENVOLA_SANITIZED)
constexpr int ConcurrentRounds = 5; // a sanitized start is slow
#else
constexpr int ConcurrentRounds = 10;
#endif

// Runs at once on one image, each with its own setting: each waits for the
// others' lock, and the image holds every change.
TEST_F(CliTest, SetRunsAtOnceOnOneImageKeepEveryChange) {
    struct OwnChange {
        std::vector<std::string> options;
        void (*expected)(SavedSettings&);
    };
    const OwnChange changes[RunsAtOnce] = {
        {{"-s", "Apn=A"}, [](SavedSettings& s) { s.apn = "A"; }},
        {{"-s", "User=U"}, [](SavedSettings& s) { s.user = "U"; }},
        {{"-s", "Senha=S"}, [](SavedSettings& s) { s.senha = "S"; }},
        {{"-s", "Pin=1234"}, [](SavedSettings& s) { s.pin = "1234"; }},
        {{"-s", "Dns=1.2.3.4"}, [](SavedSettings& s) { s.dns = "1.2.3.4"; }},
        {{"-s", "Ilive=42"}, [](SavedSettings& s) { s.ilive = 42; }},
        {{"-s", "TempoPgm=7"}, [](SavedSettings& s) { s.tempoPgm = 7; }},
        {{"-s", "Serv1=b", "-s", "Port1=2"},
         [](SavedSettings& s) {
             s.serv[1] = "b";
             s.port[1] = "2";
         }},
    };
    SavedSettings every = ServerOneSaved();
    std::vector<std::vector<std::string>> runs;
    for (const OwnChange& change : changes) {
        std::vector<std::string> run = {"set"};
        run.insert(run.end(), change.options.begin(), change.options.end());
        run.push_back("c.e2p");
        runs.push_back(run);
        change.expected(every);
    }
    for (int round = 0; round < ConcurrentRounds; ++round) {
        WriteFileBytes("c.e2p", ServerOneImage());
        const std::vector<CliResult> results = RunCliFromOneMoment(runs);
        for (const CliResult& result : results) {
            ASSERT_EQ(result.status, 0) << "round " << round << ": " << result.err;
        }
        ASSERT_TRUE(ReadFileBytes("c.e2p") == ImageOf(every))
            << "round " << round << ": " << FirstDifference(ImageOf(every), ReadFileBytes("c.e2p"));
    }
}

// Runs at once that each --create the same new image: one makes it, the
// others write it after it; no run removes a file it did not make, and each
// one that says written leaves a whole image.
TEST_F(CliTest, SetCreateByRunsAtOnceLeavesOneWholeImage) {
    SavedSettings s;
    s.serv[0] = "s";
    s.port[0] = "1";
    s.dns = DefaultDns;
    const std::vector<std::string> create = {"set", "--create", "-s",   "Serv0=s",
                                             "-s",  "Port0=1",  "n.e2p"};
    const std::vector<std::vector<std::string>> runs(RunsAtOnce, create);
    for (int round = 0; round < ConcurrentRounds; ++round) {
        std::filesystem::remove("n.e2p");
        const std::vector<CliResult> results = RunCliFromOneMoment(runs);
        for (const CliResult& run : results) {
            ASSERT_EQ(run.status, 0) << "round " << round << ": " << run.err;
        }
        ASSERT_TRUE(FileExists("n.e2p")) << "round " << round;
        ASSERT_TRUE(ReadFileBytes("n.e2p") == ImageOf(s))
            << "round " << round << ": " << FirstDifference(ImageOf(s), ReadFileBytes("n.e2p"));
    }
}

// An image that another run holds for longer than set waits (--wait 0: not
// at all): refused with "in use by another program", left as it was; the
// others are written.
TEST_F(CliTest, SetGivesUpOnAnImageAnotherRunHolds) {
    WriteFileBytes("held.e2p", ServerOneImage());
    WriteFileBytes("free.e2p", ServerOneImage());
    HeldImage held;
    std::uint8_t scratch[ImageSize];
    std::uint64_t size = 0;
    const ImageError error = held.Take("held.e2p", false, 0, scratch, size);
    ASSERT_FALSE(error.Failed()) << error.code;
    const CliResult run = RunCli({"set", "--wait", "0", "-s", "Apn=x", "held.e2p", "free.e2p"});
    held.Release();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "brenvola-image: held.e2p: in use by another program\n");
    EXPECT_TRUE(ReadFileBytes("held.e2p") == ServerOneImage());
    SavedSettings s = ServerOneSaved();
    s.apn = "x";
    EXPECT_TRUE(ReadFileBytes("free.e2p") == ImageOf(s));
}

// A hold let go within --wait's seconds: the run waits for it and writes.
TEST_F(CliTest, SetWaitsForAnImageAnotherRunLetsGo) {
    WriteFileBytes("held.e2p", ServerOneImage());
    HeldImage held;
    std::uint8_t scratch[ImageSize];
    std::uint64_t size = 0;
    const ImageError error = held.Take("held.e2p", false, 0, scratch, size);
    ASSERT_FALSE(error.Failed()) << error.code;
    CliResult run;
    std::thread setRun([&run] {
        run = RunCli({"set", "--wait", "60", "-s", "Apn=x", "held.e2p"});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    held.Release();
    setRun.join();
    EXPECT_EQ(run.status, 0) << run.err;
    SavedSettings s = ServerOneSaved();
    s.apn = "x";
    EXPECT_TRUE(ReadFileBytes("held.e2p") == ImageOf(s));
}

TEST_F(CliTest, SetLeavesAReadOnlyImageAsItWas) {
    if (!CanRunUnprivileged()) {
        GTEST_SKIP() << "no way to run as a user whom file modes bind";
    }
    WriteFileBytes("locked.e2p", ServerOneImage());
    WriteFileBytes("open.e2p", ServerOneImage());
    std::filesystem::permissions("locked.e2p", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
    std::filesystem::permissions("open.e2p", std::filesystem::perms::all);
    const CliResult run = RunCliUnprivileged({"set", "-s", "Apn=x", "locked.e2p", "open.e2p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "brenvola-image: locked.e2p: not written: Permission denied\n");
    EXPECT_TRUE(ReadFileBytes("locked.e2p") == ServerOneImage());
    SavedSettings s = ServerOneSaved();
    s.apn = "x";
    EXPECT_TRUE(ReadFileBytes("open.e2p") == ImageOf(s));
}

} // namespace
