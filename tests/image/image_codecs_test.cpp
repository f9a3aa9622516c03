/*
 * Checks the routines that store bytes, two-byte words and zero-ended text in an image held in
 * memory, and read them back. The tests work on small buffers filled with a marker, so that a
 * write outside its field shows up in a neighbouring byte. The string routines return true for
 * failure, and the tables compare that result directly.
 */
#include "image/image_codecs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace brenvola;

namespace {

// The marker must differ from the values the tests write, or a stray write of the same value would
// go unseen.
constexpr std::uint8_t Fill = 0xEE;

std::vector<std::uint8_t> FilledImage() {
    return std::vector<std::uint8_t>(64, Fill);
}

TEST(ImageByte, ReadsAndWritesOneByteOnly) {
    auto image = FilledImage();
    ImageSetByte(10, 0x5A, image.data());
    std::uint8_t out = 0;
    ImageGetByte(10, out, image.data());
    EXPECT_EQ(out, 0x5A);
    EXPECT_EQ(image[9], Fill);
    EXPECT_EQ(image[11], Fill);
}

struct WordCase {
    std::uint16_t value;
    std::uint8_t high;
    std::uint8_t low;
};

// The high byte comes first: 0x03E7 is 999, stored as 3 and 231, since 3 * 256 + 231 = 999.
const WordCase WordCases[] = {
    {0x0000, 0x00, 0x00}, {0x0001, 0x00, 0x01}, {0x000A, 0x00, 0x0A}, {0x00FF, 0x00, 0xFF},
    {0x0100, 0x01, 0x00}, {0x03E7, 0x03, 0xE7}, {0xABCD, 0xAB, 0xCD}, {0xFFFF, 0xFF, 0xFF},
};

TEST(ImageWord, IsBigEndianBothWays) {
    for (const WordCase& c : WordCases) {
        auto image = FilledImage();
        ImageSetWord(20, c.value, image.data());
        EXPECT_EQ(image[20], c.high) << c.value;
        EXPECT_EQ(image[21], c.low) << c.value;
        EXPECT_EQ(image[19], Fill);
        EXPECT_EQ(image[22], Fill);

        // Preset to a value that no row uses, so a read that leaves it alone cannot pass.
        std::uint16_t out = 0x1234;
        ImageGetWord(20, out, image.data());
        EXPECT_EQ(out, c.value);
    }
}

struct GetStringCase {
    const char* what;
    std::vector<std::uint8_t> field;
    std::uint8_t width;
    bool fails;
    std::string text; // when it does not fail
};

const GetStringCase GetStringCases[] = {
    {"text and zero", {'a', 'b', 'c', 0, 'x', 'y'}, 6, false, "abc"},
    {"zero first is the empty text", {0, 'a', 'b'}, 3, false, ""},
    {"zero in the last byte", {'1', '2', '3', '4', 0}, 5, false, "1234"},
    {"no zero within the width", {'1', '2', '3', '4', '5', 0}, 5, true, ""},
    {"erased field", {0xFF, 0xFF, 0xFF, 0xFF}, 4, true, ""},
    {"8-bit characters", {0xE7, 0xE3, 0}, 3, false, "\xE7\xE3"},
    {"width zero reads nothing", {0, 0}, 0, true, ""},
};

TEST(ImageGetString, ReadsUpToTheZeroWithinTheWidth) {
    for (const GetStringCase& c : GetStringCases) {
        std::vector<std::uint8_t> image(8, 0x77);
        // The field starts at offset 2 of 8 bytes, so the longest rows, with 6 bytes, just fit. A
        // longer row needs a larger image.
        std::copy(c.field.begin(), c.field.end(), image.begin() + 2);
        std::array<char, 16> buffer;
        buffer.fill('#');

        EXPECT_EQ(ImageGetString(2, buffer.data(), c.width, image.data()), c.fails) << c.what;
        if (!c.fails) {
            EXPECT_EQ(std::string(buffer.data()), c.text) << c.what;
        } else {
            // The buffer holds the W bytes and nothing past them.
            for (unsigned i = 0; i < c.width; ++i) {
                EXPECT_EQ(static_cast<std::uint8_t>(buffer[i]), image[2 + i]) << c.what;
            }
            // With width 0 this is the first byte of the buffer, which must then be untouched.
            EXPECT_EQ(buffer[c.width], '#') << c.what;
        }
    }
}

struct SetStringCase {
    const char* what;
    std::string text;
    std::uint8_t width;
    bool fails;
    std::vector<std::uint8_t> field; // the width bytes and the byte after
};

// The zero counts towards the width: "abc" fits in 4, while "abcd" fills all 4 bytes, leaves no
// room for the zero and is reported as a failure.
const SetStringCase SetStringCases[] = {
    {"port 8080", "8080", 6, false, {0x38, 0x30, 0x38, 0x30, 0x00, Fill, Fill}},
    {"empty text", "", 4, false, {0x00, Fill, Fill, Fill, Fill}},
    {"fills the width with its zero", "abc", 4, false, {'a', 'b', 'c', 0x00, Fill}},
    {"one too long is cut, unterminated", "abcd", 4, true, {'a', 'b', 'c', 'd', Fill}},
    {"much too long", "abcdefgh", 3, true, {'a', 'b', 'c', Fill}},
    {"width zero writes nothing", "a", 0, true, {Fill}},
};

TEST(ImageSetString, WritesTextAndZeroWithinTheWidth) {
    for (const SetStringCase& c : SetStringCases) {
        auto image = FilledImage();
        EXPECT_EQ(ImageSetString(5, c.text.c_str(), c.width, image.data()), c.fails) << c.what;
        // Takes as many bytes as the row lists, which reaches past the written part. For "8080" in
        // width 6, five bytes are written and the sixth keeps the marker: the rest of the field is
        // not cleared.
        const std::vector<std::uint8_t> field(image.begin() + 5,
                                              image.begin() + 5 + c.field.size());
        EXPECT_EQ(field, c.field) << c.what;
        EXPECT_EQ(image[4], Fill) << c.what;
    }
}

} // namespace
