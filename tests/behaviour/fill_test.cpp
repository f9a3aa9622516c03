// The window shows what the image holds: every setting in its control, as
// the decoder loads it (defaults in place of unterminated texts and
// out-of-range numbers).
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

#include "common/text8bit.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image/setting_shown.h"
#include "image_bytes.h"
#include "shell/shell.h"
#include "window_fixture.h"
#include "written_texts.h"

using namespace brenvola;

namespace {

// What a setting's control shows: an edit's text, a list's selected
// position, the check box ticked or not.
QString ShownIn(QWidget* control) {
    if (auto* field = qobject_cast<TEdit*>(control)) {
        return "\"" + field->text() + "\"";
    }
    if (auto* list = qobject_cast<TComboBox*>(control)) {
        return "item " + QString::number(list->itemIndex());
    }
    auto* box = qobject_cast<QCheckBox*>(control);
    return box == nullptr     ? QStringLiteral("no control (window/visual_design.cpp: Controls)")
           : box->isChecked() ? "ticked"
                              : "clear";
}

QString Line(const char* name, const QString& shown) {
    return QString::fromUtf8(name) + " = " + shown;
}

const char* const RelayTime = "relay time";

QString Visibility(bool shown) {
    return shown ? "shown" : "hidden";
}

// Everything the window shows of the settings, one line per setting of the
// device's memory map, then whether the relay time is shown.
QStringList ShownBy(TFormVisual& form) {
    QStringList shown;
    for (const DeviceSetting& setting : DeviceSettings) {
        const std::optional<SettingId> id = FindSetting(setting.name);
        shown << Line(setting.name, id ? ShownIn(form.settingControl(*id)) : "no setting");
    }
    const bool labelShown = form.LabelTempoPgm->isVisible();
    const bool fieldShown = form.EditTempoPgm->isVisible();
    EXPECT_EQ(labelShown, fieldShown) << "relay time label and field disagree";
    shown << Line(RelayTime, Visibility(fieldShown));
    return shown;
}

QString Quoted(const QString& text) {
    return "\"" + text + "\"";
}

// The numbers an erased image (the first start) shows, written out.
const std::pair<const char*, const char*> ErasedNumbers[] = {{"Ilive", "10"}, {"TempoPgm", "1"}};

// What an erased image shows: every text empty but the DNS server's
// default, the numbers above, the first item of every list, the box clear.
QStringList ErasedShown() {
    QStringList shown;
    for (const DeviceSetting& setting : DeviceSettings) {
        QString value;
        switch (setting.stored) {
        case Stored::Text:
            value = Quoted(std::string(setting.name) == "Dns" ? Written::DefaultDns : "");
            break;
        case Stored::Word:
            value = "not written out";
            for (const auto& [name, number] : ErasedNumbers) {
                value = std::string(setting.name) == name ? Quoted(number) : value;
            }
            EXPECT_NE(value, "not written out") << "tests/behaviour/fill_test.cpp: give "
                                                << setting.name << " its value in ErasedNumbers";
            break;
        case Stored::ListPosition:
            value = "item 0";
            break;
        case Stored::Flag:
            value = "clear";
            break;
        }
        shown << Line(setting.name, value);
    }
    shown << Line(RelayTime, Visibility(true));
    return shown;
}

QString Shown8Bit(const std::string& text) {
    return QString::fromStdU16String(FromCp1252(text));
}

// What the window must show for an image: what the decoder gives, each
// setting in its own control, texts as Windows-1252 characters, the relay
// time hidden for a latch. Which bytes load as what is the decoder's own
// table (image.ImageDecodeSettings); here the window only has to agree.
QStringList DecodedShown(const ImageBytes& image) {
    const SettingValues v = ImageDecodeSettings(image.data());
    QStringList shown;
    for (const DeviceSetting& setting : DeviceSettings) {
        const std::optional<SettingId> id = FindSetting(setting.name);
        if (!id) {
            shown << Line(setting.name, "no setting");
            continue;
        }
        const SettingValue& value = v[*id];
        switch (setting.stored) {
        case Stored::Text:
            shown << Line(setting.name, Quoted(Shown8Bit(value.text)));
            break;
        case Stored::Word:
            shown << Line(setting.name, Quoted(QString::number(value.number)));
            break;
        case Stored::ListPosition:
            shown << Line(setting.name, "item " + QString::number(value.number));
            break;
        case Stored::Flag:
            shown << Line(setting.name, value.on ? "ticked" : "clear");
            break;
        }
    }
    shown << Line(RelayTime, Visibility(v[SettingId::Pgm].number != 1));
    return shown;
}

// Every text setting the case leaves erased gets a text of its own, its
// name, so that each text shows in its own control.
void PutOwnTexts(ImageBytes& image) {
    for (const DeviceSetting& setting : DeviceSettings) {
        if (setting.stored == Stored::Text && image[setting.address] == 0xFF) {
            PutText(image, setting.address, std::string(setting.name).substr(0, setting.width - 1));
        }
    }
}

struct FillCase {
    const char* name;
    // A function, not an image, so that each test gets a fresh copy for craft to change.
    ImageBytes (*base)();
    std::function<void(ImageBytes&)> craft;
};

// Names the case in GoogleTest's output, which would otherwise show the struct's raw bytes.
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
         PutOwnTexts(i);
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
    // The watch starts only after a successful load; the failed load further down expects it to be
    // off.
    EXPECT_TRUE(form.TimerRemove->isActive());
    EXPECT_TRUE(boxes_->seen().empty()) << "filling shows no message";
    // The file is read back after the window has filled, so even a single changed byte would show.
    EXPECT_EQ(ReadImageFile(), image) << "filling never writes the image";
}

INSTANTIATE_TEST_SUITE_P(Images, FillTest, testing::ValuesIn(FillCases),
                         [](const testing::TestParamInfo<FillCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "all-zero image" becomes all_zero_image. Two case names that
                                 // differ only in such characters would clash. The cast is needed
                                 // because isalnum is undefined for negative values.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

using FillStartTest = WindowTest;

// The decoder keeps a text's bytes; the window shows them as Windows-1252
// characters, written out here.
TEST_F(FillStartTest, EightBitTextsShowAsWindows1252Characters) {
    ImageBytes image = ErasedImage();
    // The first three bytes lie in 0x80 to 0x9F, where Windows-1252 differs from Latin-1: 0x80
    // must show as the euro sign, not as a control character. The other five are the same in both.
    PutText(image, Address::Apn, "\x80\x8A\x9F\xA3\xC7\xE3\xE9\xFF");
    PutText(image, Address::User, "Jo\xE3o");
    // Windows-1252 assigns no character to these five bytes. Each shows as the control character
    // of the same number, 0x81 as U+0081, so none is lost or replaced.
    PutText(image, Address::Serv3, "\x81\x8D\x8F\x90\x9D");
    TFormVisual& form = Open(image);
    EXPECT_EQ(form.EditApn->text(), QStringLiteral(u"€ŠŸ£Çãéÿ"));
    EXPECT_EQ(form.EditUser->text(), QStringLiteral(u"João"));
    EXPECT_EQ(form.EditServ3->text(), QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D"));
}

TEST_F(FillStartTest, FirstStartInAnEmptyFolderCreatesAnErasedImage) {
    TFormVisual& form = Open(nullptr);
    // Compared with the values written out above, not with the decoder's answer, so this also pins
    // the defaults themselves.
    EXPECT_EQ(ShownBy(form), ErasedShown());
    EXPECT_EQ(ReadImageFile(), ErasedImage());
    EXPECT_TRUE(boxes_->seen().empty());
    EXPECT_TRUE(form.TimerRemove->isActive());
}

// Leading zeros and sizes beyond the range are what the image holds; the
// exit rules must not have run on them.
TEST_F(FillStartTest, FillingRunsNoEntryRule) {
    ImageBytes image = ErasedImage();
    // The exit rule would turn this into 65535. The next port would lose its zeros if filling
    // passed it through a number.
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

    // Fatal, because the next line reads the first box.
    ASSERT_EQ(boxes_->seen().size(), 1u);
    EXPECT_EQ(boxes_->seen()[0].text, Shown::OpenFailed);
    // A failed load ends the program: the message is shown, then the close is requested.
    EXPECT_TRUE(CloseRequested());
    EXPECT_FALSE(form.TimerRemove->isActive());
    // The design's own state is still there: nothing was filled.
    EXPECT_EQ(form.EditIlive->text(), "");
    // Each control checked here has a design state that differs from a filled one. An erased image
    // would give "1" here, "10" for the keep-alive interval, index 0 for the mode and a cleared
    // check box, so even a partial fill would be noticed.
    EXPECT_EQ(form.EditTempoPgm->text(), "");
    EXPECT_EQ(form.EditDns->text(), "");
    EXPECT_EQ(form.ComboBoxPgm->itemIndex(), -1);
    EXPECT_TRUE(form.CheckMode->isChecked());
}

} // namespace
