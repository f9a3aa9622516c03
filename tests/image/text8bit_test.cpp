#include "common/text8bit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct EncodeCase {
    const char* what;
    std::u16string text;
    std::string bytes;
};

const EncodeCase EncodeCases[] = {
    {"empty", u"", ""},
    {"ASCII", u"apn.example.com:8080", "apn.example.com:8080"},
    {"Latin-1 accents", u"Configura\u00E7\u00E3o salva com \u00EAxito",
     "Configura\xE7\xE3o salva com \xEAxito"},
    {"Latin-1 ends", u"\u00A0\u00FF", "\xA0\xFF"},
    {"euro and the 0x80 row", u"\u20AC\u201A\u0192\u2026\u0152\u017D", "\x80\x82\x83\x85\x8C\x8E"},
    {"the 0x90 row", u"\u2018\u2019\u201C\u201D\u2122\u0161\u0153\u017E\u0178",
     "\x91\x92\x93\x94\x99\x9A\x9C\x9E\x9F"},
    {"undefined bytes keep their control characters", u"\u0081\u008D\u008F\u0090\u009D",
     "\x81\x8D\x8F\x90\x9D"},
    {"other C1 controls have no form", u"\u0080\u0085\u009F", "???"},
    {"outside Windows-1252", u"a\u0100b\u4E2Dc\u20ACd",
     "a?b?c\x80"
     "d"},
    {"a surrogate pair is one character", u"x\U0001F600y", "x?y"},
    {"two pairs in a row", u"\U0001F600\U0001F601", "??"},
    {"lone high surrogate", std::u16string(u"a") + char16_t(0xD83D) + u"b", "a?b"},
    {"lone low surrogate", std::u16string(u"a") + char16_t(0xDE00) + u"b", "a?b"},
    {"high surrogate at the end", std::u16string(u"a") + char16_t(0xD83D), "a?"},
    {"embedded zero kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
};

TEST(ToCp1252, ConvertsEachCase) {
    for (const EncodeCase& c : EncodeCases) {
        EXPECT_EQ(ToCp1252(c.text), c.bytes) << c.what;
    }
}

struct DecodeCase {
    std::uint8_t byte;
    char16_t expected;
};

const DecodeCase DecodeCases[] = {
    {0x00, u'\0'},  {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
    {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x96, 0x2013},
    {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE7, 0x00E7}, {0xFF, 0x00FF},
};

TEST(FromCp1252, ConvertsEachByte) {
    for (const DecodeCase& c : DecodeCases) {
        const std::string bytes(1, static_cast<char>(c.byte));
        EXPECT_EQ(FromCp1252(bytes), std::u16string(1, c.expected))
            << "byte 0x" << std::hex << int(c.byte);
    }
}

TEST(FromCp1252, KeepsEmbeddedZeroAndLength) {
    EXPECT_EQ(FromCp1252(std::string("a\0\xE7", 3)), std::u16string(u"a\0\u00E7", 3));
}

// Whatever an image holds must survive a load and a save byte for byte.
TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::u16string text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(std::set<char16_t>(text.begin(), text.end()).size(), 256u)
        << "two bytes decode to the same character";
    EXPECT_EQ(ToCp1252(text), all);
}

} // namespace
