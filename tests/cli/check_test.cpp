// check through the built program: one line per problem, prefixed with the
// file name; status 1 when any file has one.
#include "cli_run.h"
#include "image/image_layout.h"
#include "saved_image.h"

#include <algorithm>

using namespace brenvola;

namespace {

// An image the window's save would store unchanged.
ImageBytes CleanImage() {
    // Server 1 needs both its address and its port, and the DNS must not be empty, or check would
    // report a problem. The remaining settings keep the defaults of SavedSettings, so each case
    // below adds its own fault to an image without any.
    SavedSettings clean;
    clean.serv[0] = "srv.example";
    clean.port[0] = "5000";
    clean.dns = "10.0.0.53";
    return ImageOf(clean);
}

// One fault and the report it must give. craft is a plain function pointer, so the lambdas in the
// table cannot capture anything; they change the clean image they are handed.
struct CheckCase {
    const char* name;
    void (*craft)(ImageBytes&);
    // In the order of the report, not the order in which craft writes: the case "C1 byte and DEL"
    // writes User before Serv1, yet the line for Serv1 comes first. Messages count servers from 1
    // and settings from 0, so "Servidor 2" goes with Serv1 and Port1.
    std::vector<std::string> lines; // after "card.e2p: "
    // 1 when a line reports a problem, 0 when there are no lines or only warnings: port "65536"
    // gives 1, port "-5" gives 0.
    int status;
};

// CliTest brings the work folder and the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second testing::Test base.
class Check : public CliTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(Check, ReportsEveryProblemOnItsOwnLine) {
    ImageBytes image = CleanImage();
    GetParam().craft(image);
    WriteFileBytes("card.e2p", image);
    const CliResult run = RunCli({"check", "card.e2p"});
    EXPECT_EQ(run.status, GetParam().status);
    std::vector<std::string> expected;
    // The program puts the file name before each line, warnings included, so the table leaves it
    // out.
    for (const std::string& line : GetParam().lines) {
        expected.push_back("card.e2p: " + line);
    }
    // The whole output is compared, so an extra line, such as a second complaint about the same
    // setting, fails the case as well.
    EXPECT_EQ(Lines(run.out), expected);
    // Problems found in an image belong to the normal output; the error stream is for files that
    // cannot be read, as the last test shows.
    EXPECT_EQ(run.err, "");
    // check must only read: even an image with problems stays as it was, byte for byte.
    EXPECT_TRUE(ReadFileBytes("card.e2p") == image);
}

// A std::string, so that the table can join it to a literal with +. It has to stay above
// CheckCases, because objects of one file are initialised in the order of their definitions and
// the table copies its text.
const std::string DefaultDns = DefaultDnsServer;

// clang-format off
const CheckCase CheckCases[] = {
    {"clean", [](ImageBytes&) {}, {}, 0},
    {"unterminated port", [](ImageBytes& i) { PutBytes(i, Address::Port2, "123456"); },
     {"Port2: unterminated text: no zero byte in its 6 bytes \"123456\"; a load gives the empty text"}, 1},
    {"unterminated password, bytes not told", [](ImageBytes& i) { PutBytes(i, Address::Senha, std::string(16, 'k')); },
     {"Senha: unterminated text: no zero byte in its 16 bytes; a load gives the empty text"}, 1},
    {"keep-alive zero", [](ImageBytes& i) { PutWord(i, Address::Ilive, 0); },
     {"Ilive: out of range: the image holds 0, not 1 to 99; a load gives \"10\""}, 1},
    {"relay time 65534", [](ImageBytes& i) { PutWord(i, Address::TempoPgm, 0xFFFE); },
     {"TempoPgm: out of range: the image holds 65534, not 1 to 999; a load gives \"1\""}, 1},
    {"input list 2", [](ImageBytes& i) { i[Address::E1] = 2; },
     {"E1: unknown list position: the image holds 2, the last item is 1; a load gives \"Evento ao fechar\""}, 1},
    {"band 254", [](ImageBytes& i) { i[Address::Band] = 0xFE; },
     {"Band: unknown list position: the image holds 254, the last item is 4; a load gives \"PGSM\""}, 1},
    // The device's blank state loads as the defaults by design: only what the
    // save refuses is a problem.
    {"erased image", [](ImageBytes& i) { i = ErasedImage(); },
     {"the save refuses: Servidor 1 é obrigatório (Serv0, Port0)"}, 1},
    {"erased settings beside server 1",
     [](ImageBytes& i) {
         // Servers 2 to 4 and everything after the ports.
         std::fill(i.begin() + Address::Serv1, i.begin() + Address::Port0, 0xFF);
         // The two fills leave out Port0 as well as Serv0, so server 1 stays complete and the save
         // has nothing to refuse. They rely on the layout's order, with Serv1 before Port0 and
         // Port0 before Port1. The erased settings count as defaults, hence no lines are expected.
         std::fill(i.begin() + Address::Port1, i.end(), 0xFF);
     },
     {}, 0},
    {"mode byte 0x01", [](ImageBytes& i) { i[Address::Mode] = 0x01; },
     {"Mode: the Mode byte is 0x01, neither 0x30 nor 0x31; a load gives \"off\""}, 1},
    {"no server", [](ImageBytes& i) { PutText(i, Address::Serv0, ""); PutText(i, Address::Port0, ""); },
     {"the save refuses: Servidor 1 é obrigatório (Serv0, Port0)"}, 1},
    {"servers without ports and ports without servers",
     [](ImageBytes& i) { PutText(i, Address::Port0, ""); PutText(i, Address::Serv1, " "); PutText(i, Address::Port3, "1"); },
     {"the save refuses: Servidor 1 preenchimento incorreto (Serv0, Port0)",
      "the save refuses: Servidor 2 preenchimento incorreto (Serv1, Port1)",
      "the save refuses: Servidor 4 preenchimento incorreto (Serv3, Port3)"}, 1},
    {"port above 65535", [](ImageBytes& i) { PutText(i, Address::Port0, "65536"); },
     {"Port0: port \"65536\" is above 65535; leaving the field makes it 65535"}, 1},
    {"port not a number", [](ImageBytes& i) { PutText(i, Address::Port0, "50a"); },
     {"Port0: port \"50a\" is not a number; leaving the field raises a conversion error"}, 1},
    // Ports the window keeps when the field is left, that the device may
    // not read: a warning, the status unchanged.
    {"negative port", [](ImageBytes& i) { PutText(i, Address::Port0, "-5"); },
     {"warning: Port0: port \"-5\" is not plain digits; the window keeps it, the device may not read it"}, 0},
    {"port with a blank and hexadecimal port",
     [](ImageBytes& i) { PutText(i, Address::Port0, " 80"); PutText(i, Address::Serv1, "b"); PutText(i, Address::Port1, "$1F"); },
     {"warning: Port0: port \" 80\" is not plain digits; the window keeps it, the device may not read it",
      "warning: Port1: port \"$1F\" is not plain digits; the window keeps it, the device may not read it"}, 0},
    // Control characters in texts: invisible in the window, read by the device.
    {"carriage return in the APN", [](ImageBytes& i) { PutText(i, Address::Apn, "zap\r"); },
     {"Apn: the control character U+000D at position 4; the device may misread it"}, 1},
    {"C1 byte and DEL", [](ImageBytes& i) { PutText(i, Address::User, "a\x90"); PutText(i, Address::Serv1, "\x7F"); PutText(i, Address::Port1, "1"); },
     {"Serv1: the control character U+007F at position 1; the device may misread it",
      "User: the control character U+0090 at position 2; the device may misread it"}, 1},
    {"control character in the password, value not told", [](ImageBytes& i) { PutText(i, Address::Senha, "secr\x1Bt"); },
     {"Senha: the control character U+001B at position 5; the device may misread it"}, 1},
    {"empty DNS", [](ImageBytes& i) { PutText(i, Address::Dns, ""); },
     {"Dns: empty; a save stores the default DNS server " + DefaultDns}, 1},
    {"DNS by name", [](ImageBytes& i) { PutText(i, Address::Dns, "dns.example"); },
     {"warning: Dns: \"dns.example\" is not a dotted IPv4 address"}, 0},
    {"DNS part above 255", [](ImageBytes& i) { PutText(i, Address::Dns, "10.0.0.256"); },
     {"warning: Dns: \"10.0.0.256\" is not a dotted IPv4 address"}, 0},
    {"DNS with three parts", [](ImageBytes& i) { PutText(i, Address::Dns, "10.0.1"); },
     {"warning: Dns: \"10.0.1\" is not a dotted IPv4 address"}, 0},
    // The first two bytes of the first free range, and the image's last byte.
    {"free bytes written", [](ImageBytes& i) { i[FreeRanges[0].first] = 0; i[FreeRanges[0].first + 1] = 1; i[2047] = 0x7F; },
     {"warning: bytes " + std::to_string(FreeRanges[0].first) + " to " + std::to_string(FreeRanges[0].first + 1) +
          " belong to no setting and are not 0xFF; a save erases them",
      "warning: bytes 2047 to 2047 belong to no setting and are not 0xFF; a save erases them"}, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Check, testing::ValuesIn(CheckCases), NamedCase());

// Several files in one run: a clean file adds no line, and the status covers all of them together.
TEST_F(CliTest, CheckGoesThroughEveryFile) {
    WriteFileBytes("clean.e2p", CleanImage());
    ImageBytes shortImage = CleanImage();
    // Only the first 300 bytes remain. The Mode byte is lost with the rest and reads as 0x00,
    // which is why one cut brings two lines: the short file itself and the unknown Mode.
    shortImage.resize(300);
    WriteFileBytes("short.e2p", shortImage);
    const CliResult run = RunCli({"check", "clean.e2p", "short.e2p"});
    // The problem in the second file decides the status, although the first is clean.
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expected = {
        "short.e2p: short file: 300 of 2048 bytes; a load reads 0x00 after its end and extends "
        "the file",
        "short.e2p: Mode: the Mode byte is 0x00, neither 0x30 nor 0x31; a load gives \"off\"",
    };
    EXPECT_EQ(Lines(run.out), expected);

    // The missing file stands between two others to show that check goes on after it. Its status 2
    // takes precedence over the 1 for the short file.
    const CliResult withMissing = RunCli({"check", "short.e2p", "missing.e2p", "clean.e2p"});
    EXPECT_EQ(withMissing.status, 2);
    EXPECT_EQ(withMissing.err, "brenvola-image: missing.e2p: No such file or directory\n");
    // The same two lines as before: the missing file is told on the error stream alone.
    EXPECT_EQ(Lines(withMissing.out), expected);
}

} // namespace
