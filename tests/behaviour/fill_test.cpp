// The window shows what the image holds: every setting in its control, as
// the decoder loads it (defaults in place of unterminated texts and
// out-of-range numbers).
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <ostream>

#include "common/text8bit.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image_bytes.h"
#include "shell/shell.h"
#include "window_fixture.h"
#include "written_texts.h"

using namespace brenvola;

namespace {

// Everything the window shows of the settings (every one: see ShownNames).
struct ShownSettings {
    QString serv[4], port[4];
    QString dns, pin, apn, user, senha, ilive, tempoPgm;
    int pgm = 0, e1 = 0, e2 = 0, band = 0;
    bool mode = false;
    bool relayTimeShown = true;

    bool operator==(const ShownSettings& other) const {
        for (int i = 0; i < 4; ++i) {
            if (serv[i] != other.serv[i] || port[i] != other.port[i]) {
                return false;
            }
        }
        return dns == other.dns && pin == other.pin && apn == other.apn && user == other.user &&
               senha == other.senha && ilive == other.ilive && tempoPgm == other.tempoPgm &&
               pgm == other.pgm && e1 == other.e1 && e2 == other.e2 && band == other.band &&
               mode == other.mode && relayTimeShown == other.relayTimeShown;
    }
};

// The settings ShownSettings holds, ShownBy reads and DecodedShown expects.
const char* const ShownNames[] = {"Serv0",    "Serv1", "Serv2", "Serv3", "Port0", "Port1", "Port2",
                                  "Port3",    "Dns",   "Pin",   "Apn",   "User",  "Senha", "Ilive",
                                  "TempoPgm", "Pgm",   "E1",    "E2",    "Band",  "Mode"};

// A setting added to the table fails here until the window's fill is
// compared for it too.
TEST(FillCoverage, EverySettingOfTheTableIsCompared) {
    for (const SettingLayout& row : ImageLayout) {
        EXPECT_NE(std::find_if(std::begin(ShownNames), std::end(ShownNames),
                               [&row](const char* name) { return std::string(name) == row.name; }),
                  std::end(ShownNames))
            << "tests/behaviour/fill_test.cpp: add " << row.name
            << " to ShownSettings, ShownBy, DecodedShown and ShownNames";
    }
    EXPECT_EQ(std::size(ShownNames), SettingCount);
}

void PrintTo(const ShownSettings& s, std::ostream* out) {
    auto q = [](const QString& text) { return "\"" + text.toStdString() + "\""; };
    *out << "{serv " << q(s.serv[0]) << " " << q(s.serv[1]) << " " << q(s.serv[2]) << " "
         << q(s.serv[3]) << "; port " << q(s.port[0]) << " " << q(s.port[1]) << " " << q(s.port[2])
         << " " << q(s.port[3]) << "; dns " << q(s.dns) << " pin " << q(s.pin) << " apn "
         << q(s.apn) << " user " << q(s.user) << " senha " << q(s.senha) << " ilive " << q(s.ilive)
         << " tempo " << q(s.tempoPgm) << " pgm " << s.pgm << " e1 " << s.e1 << " e2 " << s.e2
         << " band " << s.band << " mode " << s.mode << " relay time shown " << s.relayTimeShown
         << "}";
}

ShownSettings ShownBy(TFormVisual& form) {
    ShownSettings s;
    TEdit* servers[] = {form.EditServ0, form.EditServ1, form.EditServ2, form.EditServ3};
    TEdit* ports[] = {form.EditPort0, form.EditPort1, form.EditPort2, form.EditPort3};
    for (int i = 0; i < 4; ++i) {
        s.serv[i] = servers[i]->text();
        s.port[i] = ports[i]->text();
    }
    s.dns = form.EditDns->text();
    s.pin = form.EditPin->text();
    s.apn = form.EditApn->text();
    s.user = form.EditUser->text();
    s.senha = form.EditSenha->text();
    s.ilive = form.EditIlive->text();
    s.tempoPgm = form.EditTempoPgm->text();
    s.pgm = form.ComboBoxPgm->itemIndex();
    s.e1 = form.ComboBoxE1->itemIndex();
    s.e2 = form.ComboBoxE2->itemIndex();
    s.band = form.ComboBoxBand->itemIndex();
    s.mode = form.CheckMode->isChecked();
    const bool labelShown = form.LabelTempoPgm->isVisible();
    const bool fieldShown = form.EditTempoPgm->isVisible();
    EXPECT_EQ(labelShown, fieldShown) << "relay time label and field disagree";
    s.relayTimeShown = fieldShown;
    return s;
}

// What an erased image (the first start) shows, written out.
ShownSettings ErasedShown() {
    ShownSettings s;
    s.dns = QString::fromLatin1(Written::DefaultDns);
    s.ilive = "10";
    s.tempoPgm = "1";
    return s;
}

QString Shown8Bit(const std::string& text) {
    return QString::fromStdU16String(FromCp1252(text));
}

// What the window must show for an image: what the decoder gives, each
// setting in its own control, texts as Windows-1252 characters, the relay
// time hidden for a latch. Which bytes load as what is the decoder's own
// table (image.ImageDecodeSettings); here the window only has to agree.
ShownSettings DecodedShown(const ImageBytes& image) {
    using S = SettingId;
    const SettingValues v = ImageDecodeSettings(image.data());
    const S servers[] = {S::Serv0, S::Serv1, S::Serv2, S::Serv3};
    const S ports[] = {S::Port0, S::Port1, S::Port2, S::Port3};
    ShownSettings s;
    for (int i = 0; i < 4; ++i) {
        s.serv[i] = Shown8Bit(v[servers[i]].text);
        s.port[i] = Shown8Bit(v[ports[i]].text);
    }
    s.dns = Shown8Bit(v[S::Dns].text);
    s.pin = Shown8Bit(v[S::Pin].text);
    s.apn = Shown8Bit(v[S::Apn].text);
    s.user = Shown8Bit(v[S::User].text);
    s.senha = Shown8Bit(v[S::Senha].text);
    s.ilive = QString::number(v[S::Ilive].number);
    s.tempoPgm = QString::number(v[S::TempoPgm].number);
    s.pgm = v[S::Pgm].number;
    s.e1 = v[S::E1].number;
    s.e2 = v[S::E2].number;
    s.band = v[S::Band].number;
    s.mode = v[S::Mode].on;
    s.relayTimeShown = s.pgm != 1;
    return s;
}

struct FillCase {
    const char* name;
    ImageBytes (*base)();
    std::function<void(ImageBytes&)> craft;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

// Images that put every setting through the window, each with a value of
// its own, in range and out of it.
const FillCase FillCases[] = {
    {"erased image", ErasedImage, [](ImageBytes&) {}},
    {"all-zero image", ZeroImage, [](ImageBytes&) {}},
    {"every setting at its own address", ErasedImage,
     [](ImageBytes& i) {
         PutText(i, Address::Serv0, "s0.example");
         PutText(i, Address::Serv1, "s1.example");
         PutText(i, Address::Serv2, "s2.example");
         PutText(i, Address::Serv3, std::string(40, 'b'));
         PutText(i, Address::Port0, "1000");
         PutText(i, Address::Port1, "1001");
         PutText(i, Address::Port2, "99999");
         PutText(i, Address::Port3, "1003");
         PutText(i, Address::Dns, "10.0.0.1");
         PutText(i, Address::Pin, "4321");
         PutText(i, Address::User, "usuario");
         PutText(i, Address::Senha, "segredo");
         PutText(i, Address::Apn, "apn.example");
         PutWord(i, Address::Ilive, 99);
         PutWord(i, Address::TempoPgm, 999);
         i[Address::E2] = 1;
         i[Address::Band] = 4;
         i[Address::Mode] = 0x31;
     }},
    {"latch hides the relay time", ErasedImage,
     [](ImageBytes& i) {
         i[Address::Pgm] = 1;
         i[Address::E1] = 1;
         PutWord(i, Address::TempoPgm, 42);
         PutWord(i, Address::Ilive, 1);
     }},
    {"every number out of range and every text unterminated", ZeroImage,
     [](ImageBytes& i) {
         PutBytes(i, Address::Serv0, std::string(41, 'a'));
         PutText(i, Address::Port0, "80");
         PutBytes(i, Address::Dns, "1234567890123456");
         PutBytes(i, Address::Pin, "12345");
         PutBytes(i, Address::User, std::string(16, 'u'));
         PutBytes(i, Address::Senha, std::string(16, 'p'));
         PutBytes(i, Address::Apn, std::string(31, 'a'));
         PutWord(i, Address::Ilive, 100);
         PutWord(i, Address::TempoPgm, 1000);
         i[Address::Pgm] = 2;
         i[Address::E1] = 2;
         i[Address::E2] = 0xFE;
         i[Address::Band] = 5;
         i[Address::Mode] = 0x01;
     }},
};

class FillTest : public WindowTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsWhatTheDecoderGives) {
    const FillCase& c = GetParam();
    ImageBytes image = c.base();
    c.craft(image);
    TFormVisual& form = Open(image);

    EXPECT_EQ(ShownBy(form), DecodedShown(image));
    EXPECT_TRUE(form.TimerRemove->isActive());
    EXPECT_TRUE(boxes_->seen().empty()) << "filling shows no message";
    EXPECT_EQ(ReadImageFile(), image) << "filling never writes the image";
}

INSTANTIATE_TEST_SUITE_P(Images, FillTest, testing::ValuesIn(FillCases),
                         [](const testing::TestParamInfo<FillCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

using FillStartTest = WindowTest;

// The decoder keeps a text's bytes; the window shows them as Windows-1252
// characters, written out here.
TEST_F(FillStartTest, EightBitTextsShowAsWindows1252Characters) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Apn, "\x80\x8A\x9F\xA3\xC7\xE3\xE9\xFF");
    PutText(image, Address::User, "Jo\xE3o");
    PutText(image, Address::Serv3, "\x81\x8D\x8F\x90\x9D");
    TFormVisual& form = Open(image);
    EXPECT_EQ(form.EditApn->text(), QStringLiteral(u"€ŠŸ£Çãéÿ"));
    EXPECT_EQ(form.EditUser->text(), QStringLiteral(u"João"));
    EXPECT_EQ(form.EditServ3->text(), QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D"));
}

TEST_F(FillStartTest, FirstStartInAnEmptyFolderCreatesAnErasedImage) {
    TFormVisual& form = Open(nullptr);
    EXPECT_EQ(ShownBy(form), ErasedShown());
    EXPECT_EQ(ReadImageFile(), ErasedImage());
    EXPECT_TRUE(boxes_->seen().empty());
    EXPECT_TRUE(form.TimerRemove->isActive());
}

// Leading zeros and sizes beyond the range are what the image holds; the
// exit rules must not have run on them.
TEST_F(FillStartTest, FillingRunsNoEntryRule) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Port0, "70000");
    PutText(image, Address::Port1, "00080");
    TFormVisual& form = Open(image);
    EXPECT_EQ(form.EditPort0->text(), "70000");
    EXPECT_EQ(form.EditPort1->text(), "00080");
    EXPECT_TRUE(boxes_->seen().empty());
}

// BRENVOLA.E2P as a directory can be neither read nor created, for root too.
TEST_F(FillStartTest, FailedLoadFillsNothingAndStartsNoWatch) {
    ASSERT_TRUE(QDir().mkdir("BRENVOLA.E2P"));
    TFormVisual& form = Open(nullptr);

    ASSERT_EQ(boxes_->seen().size(), 1u);
    EXPECT_EQ(boxes_->seen()[0].text, Shown::OpenFailed);
    EXPECT_TRUE(CloseRequested());
    EXPECT_FALSE(form.TimerRemove->isActive());
    // The design's own state is still there: nothing was filled.
    EXPECT_EQ(form.EditIlive->text(), "");
    EXPECT_EQ(form.EditTempoPgm->text(), "");
    EXPECT_EQ(form.EditDns->text(), "");
    EXPECT_EQ(form.ComboBoxPgm->itemIndex(), -1);
    EXPECT_TRUE(form.CheckMode->isChecked());
}

} // namespace
