// What a setting is beyond its bytes, shared by the window and
// brenvola-image: its field in the window, what a port, the keep-alive
// interval and the relay time keep when left, the DNS key filter and the
// save's preparation. Expectations are the window's: its captions and
// messages as window_texts.json writes them out, the rest here.
#include "common/errors.h"
#include "image/image_file.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"
#include "written_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace brenvola;

namespace {

// What is typed in a field and what the field holds once it is left.
struct KeptCase {
    std::u16string typed;
    std::u16string kept;
};

TEST(PortAfterExit, KeepsTheTextUnlessAboveTheCeiling) {
    // The number decides, but the text is what is kept: 00080 keeps its zeros and $1F stays
    // hexadecimal. Only a value above 65535 is replaced, so x10000, which is 65536, becomes 65535
    // while $FFFF, exactly 65535, stays. An empty text is kept and does not throw.
    for (const KeptCase& c :
         {KeptCase{u"", u""}, KeptCase{u"0", u"0"}, KeptCase{u"8080", u"8080"},
          KeptCase{u"00080", u"00080"}, KeptCase{u"65535", u"65535"}, KeptCase{u"65536", u"65535"},
          KeptCase{u"99999", u"65535"}, KeptCase{u"-5", u"-5"}, KeptCase{u" 80", u" 80"},
          KeptCase{u"$1F", u"$1F"}, KeptCase{u"$FFFF", u"$FFFF"}, KeptCase{u"x10000", u"65535"}}) {
        // Narrowing each char16_t to char loses nothing here because the typed texts are all
        // ASCII.
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        EXPECT_EQ(PortAfterExit(c.typed), c.kept);
    }
}

TEST(PortAfterExit, ATextThatIsNoNumberThrows) {
    // Spaces count by their place: " 80" is accepted in the test above, while "80 " with its space
    // behind throws. Spaces alone throw too, unlike the empty text, and so does a sign or a $ with
    // no digit after it.
    for (const std::u16string text : {u"8o", u"80 ", u"-", u"   ", u"$"}) {
        EXPECT_THROW(PortAfterExit(text), EConvertError);
    }
}

TEST(KeepAliveAndRelayTimeAfterExit, EmptyOrZeroTakeTheDefault) {
    // Zero is judged by value, not by spelling, so 00 takes the default of 10 just as 0 does.
    // Other numbers keep their text.
    for (const KeptCase& c : {KeptCase{u"", u"10"}, KeptCase{u"0", u"10"}, KeptCase{u"00", u"10"},
                              KeptCase{u"5", u"5"}, KeptCase{u"99", u"99"}}) {
        EXPECT_EQ(KeepAliveAfterExit(c.typed), c.kept);
    }
    for (const KeptCase& c :
         {KeptCase{u"", u"1"}, KeptCase{u"000", u"1"}, KeptCase{u"30", u"30"}}) {
        EXPECT_EQ(RelayTimeAfterExit(c.typed), c.kept);
    }
    EXPECT_THROW(KeepAliveAfterExit(u"ten"), EConvertError);
}

// The window's fields top to bottom, as window_texts.json lists their
// captions; each field's length and rules as the device's memory map and
// ExpectedFieldOf say.
TEST(WindowFields, AreTheWindowsFieldsTopToBottom) {
    // Both lists are compared whole and in order, so a missing, additional or swapped field fails
    // the test.
    std::vector<std::string> expected, actual;
    for (const WindowText::NamedText& caption : WindowText::All::Caption) {
        expected.emplace_back(caption.key);
    }
    for (const SettingField& field : WindowFields) {
        actual.emplace_back(LayoutOf(field.id).name);
    }
    EXPECT_EQ(actual, expected) << "tests/support/window_texts.json: list every setting's caption "
                                   "under Caption, in the window's order top to bottom";
    for (const DeviceSetting& setting : DeviceSettings) {
        SCOPED_TRACE(setting.name);
        const ExpectedField e = ExpectedFieldOf(setting);
        // The ASSERT checks in this loop end the whole test at the first setting that lacks its
        // caption or length, so later settings are not looked at until that one is complete.
        ASSERT_NE(e.caption, nullptr) << "tests/support/window_texts.json: give " << setting.name
                                      << " its caption under Caption";
        ASSERT_NE(e.maxLength, -1) << "tests/support/window_texts.h: give " << setting.name
                                   << " its digits in NumberFieldDigits";
        const std::optional<SettingId> id = FindSetting(setting.name);
        // Must hold before id is dereferenced below; an ASSERT returns from the test, where an
        // EXPECT would go on to read an empty optional.
        ASSERT_TRUE(id.has_value()) << "no setting of the table is named so";
        const SettingField& field = FieldOf(*id);
        // The field found for an id must carry that same id, otherwise the checks below would
        // compare another setting's caption and length.
        EXPECT_EQ(field.id, *id);
        EXPECT_STREQ(field.caption, e.caption);
        EXPECT_STREQ(WindowCaption(*id), e.caption);
        EXPECT_EQ(field.maxLength, e.maxLength);
        EXPECT_EQ(field.digitsOnly, e.digitsOnly)
            << "digits only as DigitsOnlyTexts in tests/support/window_texts.h says";
        EXPECT_EQ(IsSecret(*id), e.secret)
            << "secret as Secrets in tests/support/window_texts.h says";
    }
}

TEST(DnsKeyAccepted, LetsThroughDigitsFullStopAndBackspace) {
    // Backspace comes to the filter as a character like the digits do, so it has to be among the
    // accepted keys.
    for (const char16_t key : std::u16string(u"0123456789.\b")) {
        EXPECT_TRUE(DnsKeyAccepted(key)) << int(key);
    }
    for (const char16_t key : std::u16string(u"a :,-/\u00e9\u0660\u0000\u007f\r")) {
        EXPECT_FALSE(DnsKeyAccepted(key)) << int(key);
    }
}

// Starts each test from values that PrepareSave accepts, with the DNS server left for the test to
// set. The image is filled with 0xAA, which is neither the erased 0xFF nor a text's closing zero,
// so a byte that was written can be told from one left alone.
class PrepareSaveTest : public testing::Test {
protected:
    PrepareSaveTest() {
        values[SettingId::Serv0].text = "srv.example";
        values[SettingId::Port0].text = "5000";
        values[SettingId::Ilive].number = 10;
        values[SettingId::TempoPgm].number = 1;
        std::fill(std::begin(image), std::end(image), std::uint8_t{0xAA});
    }
    SettingValues values;
    std::uint8_t image[ImageSize];
};

TEST_F(PrepareSaveTest, AnEmptyDnsServerBecomesTheDefaultEvenWhenRefused) {
    // Two different problems at once: the first server has neither name nor port, and the second
    // has a name without a port. They are expected in the servers' order.
    values[SettingId::Serv0].text.clear();
    values[SettingId::Port0].text.clear();
    values[SettingId::Serv1].text = "b.example";
    const std::vector<ServerProblem> problems = PrepareSave(values, image);
    // PrepareSave changes values in place, so the default DNS server is there even though the save
    // is refused; only the image stays untouched.
    EXPECT_EQ(values[SettingId::Dns].text, "208.67.222.222");
    // Guards the two indexed reads below.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].message, WindowText::Message::Server1Required);
    EXPECT_EQ(problems[1].message, Written::ServerIncomplete(2));
    // A refused save leaves the image as it was.
    EXPECT_TRUE(std::all_of(std::begin(image), std::end(image), [](auto b) { return b == 0xAA; }));
}

TEST_F(PrepareSaveTest, AnAcceptedSaveErasesAndEncodes) {
    values[SettingId::Dns].text = "10.0.0.53";
    // An empty list of problems means the save was accepted; with any problem the image would
    // still be all 0xAA and the byte checks below would mean nothing.
    ASSERT_TRUE(PrepareSave(values, image).empty());
    EXPECT_EQ(values[SettingId::Dns].text, "10.0.0.53");
    // Each length is one more than the text, so the closing zero is compared as well: 11
    // characters and the zero make 12.
    EXPECT_EQ(std::memcmp(image + 0, "srv.example", 12), 0); // Serv0 with its zero
    EXPECT_EQ(std::memcmp(image + 164, "5000", 5), 0);       // Port0
    EXPECT_EQ(std::memcmp(image + 188, "10.0.0.53", 10), 0); // Dns
    // 10 is 0x000A in two bytes, the high one first. The 0x00 has to be written too, as the byte
    // held 0xAA before.
    EXPECT_EQ(image[257], 0x00);                             // Ilive 10, big-endian
    EXPECT_EQ(image[258], 0x0A);
    for (const FreeRange& range : FreeRanges) { // bytes no setting owns are erased
        // Both ends of a range belong to it. The fixture put 0xAA there, so 0xFF shows that the
        // save erased the image before it encoded the settings.
        EXPECT_EQ(image[range.first], 0xFF) << range.first;
        EXPECT_EQ(image[range.last], 0xFF) << range.last;
    }
}

} // namespace
