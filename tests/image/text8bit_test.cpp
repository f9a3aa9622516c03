/*
 * Checks the conversion between UTF-16 text and Windows-1252 bytes. A table of whole strings
 * drives ToCp1252 alone, including characters the code page lacks, while two tables of single
 * characters are checked in both directions. The last tests decode strings with FromCp1252 and
 * take all 256 byte values there and back.
 */
#include "common/text8bit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace brenvola;

namespace {

struct EncodeCase {
    const char* what;
    std::u16string text;
    std::string bytes;
};

// A character without a byte becomes one question mark, counted by character and not by UTF-16
// unit: U+1F600 takes two units and gives one mark, while a lone surrogate gives its own mark and
// leaves its neighbours intact. One literal is split before its d because \x80d would be read as a
// single hex escape, and the embedded zero needs explicit lengths or both strings would end after
// the a.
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

struct CodePageRow {
    std::uint8_t byte;
    char16_t character;
};

// The code page's 0x80 to 0x9F row as Windows-1252 defines it. The five
// bytes it leaves undefined keep the C1 control of the same number.
const CodePageRow Windows1252HighRow[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

// Elsewhere a byte is the character of the same number.
const CodePageRow OtherBytes[] = {
    {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0xA0, 0x00A0}, {0xE7, 0x00E7}, {0xFF, 0x00FF},
};

TEST(Cp1252, EveryByteOfTheHighRowIsItsDefinedCharacterBothWays) {
    // 0x80 to 0x9F is 32 bytes, so a dropped row is caught.
    ASSERT_EQ(std::size(Windows1252HighRow), 32u);
    // Each direction is compared with the table on its own; two entries swapped in both directions
    // would still pass a round trip.
    auto check = [](const CodePageRow& row) {
        const std::string byte(1, static_cast<char>(row.byte));
        const std::u16string character(1, row.character);
        EXPECT_EQ(FromCp1252(byte), character) << "byte 0x" << std::hex << int(row.byte);
        EXPECT_EQ(ToCp1252(character), byte) << "U+" << std::hex << int(row.character);
    };
    for (const CodePageRow& row : Windows1252HighRow) {
        check(row);
    }
    for (const CodePageRow& row : OtherBytes) {
        check(row);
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
    // The encoder could not tell two bytes apart if they decoded to the same character, so 256
    // distinct characters are a condition for the comparison below.
    EXPECT_EQ(std::set<char16_t>(text.begin(), text.end()).size(), 256u)
        << "two bytes decode to the same character";
    EXPECT_EQ(ToCp1252(text), all);
}

} // namespace
