// A profile's text checked: the settings it gives as the window's fields keep
// them, or the first problem with its place, as data.

#include "profile/profile_check.h"

#include <gtest/gtest.h>

#include <string>

using namespace brenvola;

namespace {

// Keys match in any letter case, and changes follow the order of the text. The "file" entry is
// accepted but is no setting, so seven entries give six changes.
TEST(ProfileCheck, GivesEachSettingAsTheFieldKeepsIt) {
    const CheckedProfile checked = CheckProfileText("{\n"
                                                    "  \"file\": \"card.e2p\",\n"
                                                    "  \"serv0\": \"srv.example\",\n"
                                                    "  \"PORT0\": \"70000\",\n"
                                                    "  \"Ilive\": 0,\n"
                                                    "  \"Pgm\": \"retencao\",\n"
                                                    "  \"Mode\": true,\n"
                                                    "  \"Senha\": \"s3cr\\u00e9t\"\n"
                                                    "}\n");
    ASSERT_TRUE(checked.ok);
    ASSERT_EQ(checked.changes.size(), 6u);
    const SettingChange& serv = checked.changes[0];
    EXPECT_EQ(serv.id, SettingId::Serv0);
    // The key keeps the spelling of the text, so that a message can quote what the user wrote,
    // while id tells which setting it is.
    EXPECT_EQ(serv.key, "serv0");
    EXPECT_EQ(serv.line, 3u);
    EXPECT_EQ(serv.taken.text, "srv.example");
    EXPECT_EQ(checked.changes[1].taken.text, "65535"); // capped as leaving the field caps it
    EXPECT_EQ(checked.changes[2].taken.number, 10);    // an empty keep-alive's default
    EXPECT_EQ(checked.changes[3].taken.number, 1);     // "Retenção", accents optional
    EXPECT_TRUE(checked.changes[4].taken.on);
    EXPECT_EQ(checked.changes[5].taken.text, "s3cr\xE9t"); // Windows-1252
    EXPECT_EQ(checked.changes[5].line, 8u);
}

// A text that cannot be taken as a profile, with the place expected in the error. Line and column
// count from 1; a column of 0 means that only the line is told.
struct TextCase {
    const char* what;
    // A std::string and not a char pointer, because one row has a NUL inside and needs its length
    // given.
    std::string text;
    ProfileErrorKind kind;
    std::size_t line;
    std::size_t column;
    const char* key; // nullptr: none
};

// Columns count bytes. In the second line of "not json" two spaces precede the x, giving 3. The
// text that ends early has 11 characters, so the error is just past them at 12. The NUL follows
// the six characters of {"Apn" and is at 7. A duplicate is placed at its second appearance, and
// found although the letter case differs.
const TextCase TextCases[] = {
    {"unknown key", "{\n\"Serv9\": \"x\"}", ProfileErrorKind::UnknownSetting, 2, 0, "Serv9"},
    {"duplicate key", "{\"Apn\": \"a\",\n\"APN\": \"b\"}", ProfileErrorKind::DuplicateSetting, 2, 0,
     "APN"},
    {"not json", "{\"Apn\": \"a\",\n  x}", ProfileErrorKind::Malformed, 2, 3, nullptr},
    {"ends early", "{\"Apn\": \"a\"", ProfileErrorKind::Malformed, 1, 12, nullptr},
    {"a list", "[1]", ProfileErrorKind::ListNotObject, 1, 0, nullptr},
    {"empty", "  \n", ProfileErrorKind::Empty, 1, 0, nullptr},
    {"null value", "{\"Dns\": null}", ProfileErrorKind::NullValue, 1, 0, "Dns"},
    {"fraction", "{\"Ilive\": 1.5}", ProfileErrorKind::WholeNumberExpected, 1, 0, "Ilive"},
    {"NUL byte", std::string("{\"Apn\"\0}", 8), ProfileErrorKind::NulByte, 1, 7, nullptr},
    {"not UTF-8", "{\"Apn\": \"\xC3\"}", ProfileErrorKind::NotUtf8, 1, 10, nullptr},
};

TEST(ProfileCheck, RefusesABadTextWithItsPlace) {
    for (const TextCase& c : TextCases) {
        SCOPED_TRACE(c.what);
        const CheckedProfile checked = CheckProfileText(c.text);
        EXPECT_FALSE(checked.ok);
        EXPECT_TRUE(checked.changes.empty());
        ASSERT_TRUE(checked.refusal);
        EXPECT_EQ(checked.refusal->kind, ProfileRefusalKind::Text);
        const ProfileError& error = checked.refusal->parse;
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(error.key.has_value(), c.key != nullptr);
        // The expectation above does not stop the test, so the key is looked at again before it is
        // dereferenced.
        if (c.key != nullptr && error.key) {
            EXPECT_EQ(*error.key, c.key);
        }
    }
}

TEST(ProfileCheck, NamesWhereADuplicateWasFirstGiven) {
    const CheckedProfile checked = CheckProfileText("{\n\"Apn\": \"a\",\n\n\"apn\": \"b\"}");
    ASSERT_TRUE(checked.refusal);
    EXPECT_EQ(checked.refusal->parse.firstLine, 2u);
    EXPECT_EQ(checked.refusal->parse.line, 4u);
}

// A number no setting takes keeps its digits for the message; a secret's
// value, a text, is refused by its kind alone.
TEST(ProfileCheck, ARefusedNumberKeepsItsDigitsButNoSecretsValue) {
    const CheckedProfile pin = CheckProfileText("{\"Pin\": 1.25}");
    ASSERT_TRUE(pin.refusal);
    EXPECT_EQ(pin.refusal->parse.kind, ProfileErrorKind::TextExpected);
    // Pin is refused because it wants a text, and the digits 1.25 must not reach a message, as
    // they could be the real secret.
    EXPECT_TRUE(pin.refusal->parse.number.empty());
    const CheckedProfile port = CheckProfileText("{\"Ilive\": 4.5e3}");
    ASSERT_TRUE(port.refusal);
    // The number is kept as it was typed, not worked out to 4500.
    EXPECT_EQ(port.refusal->parse.number, "4.5e3");
    // 1e999 is beyond what a double can hold, and must still end as an ordinary refusal.
    const CheckedProfile band = CheckProfileText("{\"Band\": 1e999}");
    ASSERT_TRUE(band.refusal);
    EXPECT_EQ(band.refusal->parse.kind, ProfileErrorKind::WholeNumberExpected);
}

// Unlike a TextCase, the text here is sound JSON with a known key; it is the value that its
// setting cannot take.
struct ValueCase {
    const char* text;
    SettingId id;
    ValueRefusalKind kind;
};

// Some rows lie next to values that are accepted. A port of five digits above 65535 is capped, but
// six digits are too long. An Ilive of 0 takes the default, but 100 is outside the range. The tab
// and the Chinese character are valid JSON escapes, so they are refused only when the setting's
// text is checked.
const ValueCase ValueCases[] = {
    {"{\"Port1\": \"80a\"}", SettingId::Port1, ValueRefusalKind::PortNotNumber},
    {"{\"Port1\": \"123456\"}", SettingId::Port1, ValueRefusalKind::PortTooLong},
    {"{\"Ilive\": 100}", SettingId::Ilive, ValueRefusalKind::WordOutside},
    {"{\"TempoPgm\": true}", SettingId::TempoPgm, ValueRefusalKind::WordBoolean},
    {"{\"Serv0\": 5}", SettingId::Serv0, ValueRefusalKind::TextExpected},
    {"{\"Apn\": \"a\\tb\"}", SettingId::Apn, ValueRefusalKind::ControlCharacter},
    {"{\"Apn\": \"\\u4e2d\"}", SettingId::Apn, ValueRefusalKind::NoWindows1252Form},
    {"{\"Band\": 5}", SettingId::Band, ValueRefusalKind::ListNoSuchItem},
    {"{\"Mode\": \"maybe\"}", SettingId::Mode, ValueRefusalKind::FlagNotOnOff},
};

TEST(ProfileCheck, RefusesAValueTheWindowCouldNotHold) {
    for (const ValueCase& c : ValueCases) {
        SCOPED_TRACE(c.text);
        const CheckedProfile checked = CheckProfileText(c.text);
        EXPECT_FALSE(checked.ok);
        ASSERT_TRUE(checked.refusal);
        // The Value kind says that the details are in refusal->value and refusal->assignment,
        // where a Text refusal has them in refusal->parse.
        EXPECT_EQ(checked.refusal->kind, ProfileRefusalKind::Value);
        EXPECT_EQ(checked.refusal->assignment.id, c.id);
        EXPECT_EQ(checked.refusal->value.kind, c.kind);
    }
}

TEST(ProfileCheck, TellsTheLimitsOfARefusedValue) {
    const CheckedProfile text =
        CheckProfileText("{\"User\": \"" + std::string(16, 'u') + "\"}"); // 15 characters fit
    ASSERT_TRUE(text.refusal);
    EXPECT_EQ(text.refusal->value.kind, ValueRefusalKind::TextTooLong);
    EXPECT_EQ(text.refusal->value.limit, 15u);
    EXPECT_EQ(text.refusal->value.given, 16u);
    // The value is no number at all, yet the refusal still carries the range 1 to 999, so a
    // message can say what would be accepted.
    const CheckedProfile word = CheckProfileText("{\"TempoPgm\": \"x\"}");
    ASSERT_TRUE(word.refusal);
    EXPECT_EQ(word.refusal->value.lowest, 1);
    EXPECT_EQ(word.refusal->value.highest, 999);
    const CheckedProfile control = CheckProfileText("{\"Apn\": \"ab\\u0007\"}");
    ASSERT_TRUE(control.refusal);
    EXPECT_EQ(control.refusal->value.character, U'\u0007');
    // Positions count from 1 in the decoded text: a, b, then the control character as the third,
    // however long its escape is.
    EXPECT_EQ(control.refusal->value.position, 3u);
}

} // namespace
