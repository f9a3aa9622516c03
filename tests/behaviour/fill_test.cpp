// The window shows what the image holds: every setting in its control, with
// the defaults in place of unterminated texts and out-of-range numbers.
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <ostream>

#include "app/shell.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image_bytes.h"
#include "window_fixture.h"

namespace {

const QString DefaultDns = QString::fromLatin1(DefaultDnsServer);

// Everything the window shows of the twenty settings.
struct ShownSettings {
    QString serv[4], port[4];
    QString dns, pin, apn, user, senha, ilive, tempoPgm;
    int pgm = 0, e1 = 0, e2 = 0, band = 0;
    QString pgmText;
    bool mode = false;
    bool relayTimeShown = true;

    bool operator==(const ShownSettings& other) const {
        for (int i = 0; i < 4; ++i)
            if (serv[i] != other.serv[i] || port[i] != other.port[i])
                return false;
        return dns == other.dns && pin == other.pin && apn == other.apn && user == other.user &&
               senha == other.senha && ilive == other.ilive && tempoPgm == other.tempoPgm &&
               pgm == other.pgm && e1 == other.e1 && e2 == other.e2 && band == other.band &&
               pgmText == other.pgmText && mode == other.mode &&
               relayTimeShown == other.relayTimeShown;
    }
};

void PrintTo(const ShownSettings& s, std::ostream* out) {
    auto q = [](const QString& text) { return "\"" + text.toStdString() + "\""; };
    *out << "{serv " << q(s.serv[0]) << " " << q(s.serv[1]) << " " << q(s.serv[2]) << " "
         << q(s.serv[3]) << "; port " << q(s.port[0]) << " " << q(s.port[1]) << " " << q(s.port[2])
         << " " << q(s.port[3]) << "; dns " << q(s.dns) << " pin " << q(s.pin) << " apn "
         << q(s.apn) << " user " << q(s.user) << " senha " << q(s.senha) << " ilive " << q(s.ilive)
         << " tempo " << q(s.tempoPgm) << " pgm " << s.pgm << " " << q(s.pgmText) << " e1 " << s.e1
         << " e2 " << s.e2 << " band " << s.band << " mode " << s.mode << " relay time shown "
         << s.relayTimeShown << "}";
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
    s.pgmText = form.ComboBoxPgm->currentText();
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

// What an erased image (the first start) shows.
ShownSettings ErasedShown() {
    ShownSettings s;
    s.dns = DefaultDns;
    s.ilive = "10";
    s.tempoPgm = "1";
    s.pgmText = QStringLiteral("Pulso");
    return s;
}

struct FillCase {
    const char* name;
    ImageBytes (*base)();
    std::function<void(ImageBytes&)> craft;
    std::function<void(ShownSettings&)> expect;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

const auto Unchanged = [](ShownSettings&) {};

const FillCase FillCases[] = {
    {"erased image", ErasedImage, [](ImageBytes&) {}, Unchanged},
    {"all-zero image shows an empty DNS", ZeroImage, [](ImageBytes&) {},
     [](ShownSettings& s) { s.dns = ""; }},
    {"every text at its own address", ErasedImage,
     [](ImageBytes& i) {
         PutText(i, Address::Serv0, "s0.example");
         PutText(i, Address::Serv1, "s1.example");
         PutText(i, Address::Serv2, "s2.example");
         PutText(i, Address::Serv3, "s3.example");
         PutText(i, Address::Port0, "1000");
         PutText(i, Address::Port1, "1001");
         PutText(i, Address::Port2, "1002");
         PutText(i, Address::Port3, "1003");
         PutText(i, Address::Dns, "10.0.0.1");
         PutText(i, Address::Pin, "4321");
         PutText(i, Address::User, "usuario");
         PutText(i, Address::Senha, "segredo");
         PutText(i, Address::Apn, "apn.example");
     },
     [](ShownSettings& s) {
         for (int n = 0; n < 4; ++n) {
             s.serv[n] = QStringLiteral("s%1.example").arg(n);
             s.port[n] = QStringLiteral("100%1").arg(n);
         }
         s.dns = "10.0.0.1";
         s.pin = "4321";
         s.user = "usuario";
         s.senha = "segredo";
         s.apn = "apn.example";
     }},
    {"keep-alive 99 and relay time 999 are kept", ErasedImage,
     [](ImageBytes& i) {
         PutWord(i, Address::Ilive, 99);
         PutWord(i, Address::TempoPgm, 999);
     },
     [](ShownSettings& s) {
         s.ilive = "99";
         s.tempoPgm = "999";
     }},
    {"keep-alive 1 and relay time 1 are kept", ErasedImage,
     [](ImageBytes& i) {
         PutWord(i, Address::Ilive, 1);
         PutWord(i, Address::TempoPgm, 1);
     },
     [](ShownSettings& s) {
         s.ilive = "1";
         s.tempoPgm = "1";
     }},
    {"keep-alive 100 and relay time 1000 take their defaults", ErasedImage,
     [](ImageBytes& i) {
         PutWord(i, Address::Ilive, 100);
         PutWord(i, Address::TempoPgm, 1000);
     },
     Unchanged},
    {"keep-alive 256 and relay time 0 take their defaults", ErasedImage,
     [](ImageBytes& i) {
         PutWord(i, Address::Ilive, 256);
         PutWord(i, Address::TempoPgm, 0);
     },
     Unchanged},
    {"keep-alive 0 takes its default", ErasedImage,
     [](ImageBytes& i) { PutWord(i, Address::Ilive, 0); }, Unchanged},
    {"latch hides the relay time", ErasedImage,
     [](ImageBytes& i) {
         i[Address::Pgm] = 1;
         PutWord(i, Address::TempoPgm, 42);
     },
     [](ShownSettings& s) {
         s.pgm = 1;
         s.pgmText = QStringLiteral(u"Retenção");
         s.relayTimeShown = false;
         s.tempoPgm = "42";
     }},
    {"relay mode 2 is pulse", ErasedImage, [](ImageBytes& i) { i[Address::Pgm] = 2; }, Unchanged},
    {"relay mode 0x80 is pulse", ErasedImage, [](ImageBytes& i) { i[Address::Pgm] = 0x80; },
     Unchanged},
    {"inputs on opening", ErasedImage,
     [](ImageBytes& i) {
         i[Address::E1] = 1;
         i[Address::E2] = 1;
     },
     [](ShownSettings& s) {
         s.e1 = 1;
         s.e2 = 1;
     }},
    {"input 2 alone on opening", ErasedImage, [](ImageBytes& i) { i[Address::E2] = 1; },
     [](ShownSettings& s) { s.e2 = 1; }},
    {"inputs out of range are on closing", ErasedImage,
     [](ImageBytes& i) {
         i[Address::E1] = 2;
         i[Address::E2] = 0xFE;
     },
     Unchanged},
    {"band 4 is the last item", ErasedImage, [](ImageBytes& i) { i[Address::Band] = 4; },
     [](ShownSettings& s) { s.band = 4; }},
    {"band 5 is the first item", ErasedImage, [](ImageBytes& i) { i[Address::Band] = 5; },
     Unchanged},
    {"mode 0x31 is ticked", ErasedImage, [](ImageBytes& i) { i[Address::Mode] = 0x31; },
     [](ShownSettings& s) { s.mode = true; }},
    {"mode 0x30 is clear", ErasedImage, [](ImageBytes& i) { i[Address::Mode] = 0x30; }, Unchanged},
    {"mode 0x01 is clear", ErasedImage, [](ImageBytes& i) { i[Address::Mode] = 0x01; }, Unchanged},
    {"mode 0x00 is clear", ErasedImage, [](ImageBytes& i) { i[Address::Mode] = 0x00; }, Unchanged},
    {"a server filling its width without a zero byte is empty", ErasedImage,
     [](ImageBytes& i) {
         PutBytes(i, Address::Serv0, std::string(41, 'a'));
         PutText(i, Address::Port0, "80");
     },
     [](ShownSettings& s) { s.port[0] = "80"; }},
    {"a server of 40 characters is shown in full", ErasedImage,
     [](ImageBytes& i) { PutText(i, Address::Serv1, std::string(40, 'b')); },
     [](ShownSettings& s) { s.serv[1] = QString(40, 'b'); }},
    {"an unterminated DNS shows the default", ZeroImage,
     [](ImageBytes& i) { PutBytes(i, Address::Dns, "1234567890123456"); },
     [](ShownSettings& s) { s.dns = DefaultDns; }},
    {"unterminated PIN, user, password and APN are empty", ErasedImage,
     [](ImageBytes& i) {
         PutBytes(i, Address::Pin, "12345");
         PutBytes(i, Address::User, std::string(16, 'u'));
         PutBytes(i, Address::Senha, std::string(16, 'p'));
         PutBytes(i, Address::Apn, std::string(31, 'a'));
     },
     Unchanged},
    {"a port above 65535 is shown as stored", ErasedImage,
     [](ImageBytes& i) { PutText(i, Address::Port2, "99999"); },
     [](ShownSettings& s) { s.port[2] = "99999"; }},
    {"bytes 0x80 to 0xFF are Windows-1252 characters", ErasedImage,
     [](ImageBytes& i) {
         PutText(i, Address::Apn, "\x80\x8A\x9F\xA3\xC7\xE3\xE9\xFF");
         PutText(i, Address::User, "Jo\xE3o");
         PutText(i, Address::Serv3, "\x81\x8D\x8F\x90\x9D");
     },
     [](ShownSettings& s) {
         s.apn = QStringLiteral(u"€ŠŸ£Çãéÿ");
         s.user = QStringLiteral(u"João");
         s.serv[3] = QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D");
     }},
};

class FillTest : public WindowTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsTheImage) {
    const FillCase& c = GetParam();
    ImageBytes image = c.base();
    c.craft(image);
    TFormVisual& form = Open(image);

    ShownSettings expected = ErasedShown();
    c.expect(expected);
    EXPECT_EQ(ShownBy(form), expected);
    EXPECT_TRUE(form.TimerRemove->isActive());
    EXPECT_TRUE(boxes_->seen().empty()) << "filling shows no message";
    EXPECT_EQ(ReadImageFile(), image) << "filling never writes the image";
}

INSTANTIATE_TEST_SUITE_P(Images, FillTest, testing::ValuesIn(FillCases),
                         [](const testing::TestParamInfo<FillCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

using FillStartTest = WindowTest;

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
    EXPECT_EQ(boxes_->seen()[0].text,
              QStringLiteral(u"Erro ao tentar abrir arquivo de configuração"));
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
