// The text rules under brenvola-image's output and messages, fed the bytes a
// careless or hostile image or argument holds: stray, cut, overlong and
// surrogate UTF-8, controls (C0, DEL, C1) and characters that show as nothing.
#include "cli/file_error_text.h"
#include "cli/terminal_text.h"
#include "common/text8bit_utf8.h"
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace brenvola;

namespace {

// Feeds byte strings to the functions that count, check, escape, shorten and convert text, and
// compares exact results. Counting is the rule they share: a well-formed character counts one, and
// so does each byte that is not UTF-8. Echoed cuts by that count, and FirstControlCharacter and
// ImageTextFromUtf8 give positions by it, starting from 1. The last test stands apart and checks
// the wording of file errors.
struct TextCase {
    const char* what;
    std::string bytes;
    std::size_t characters; // a byte that is not UTF-8 counts one
    std::size_t validBytes; // well-formed UTF-8 at the start
    std::string shown;      // as a terminal gets it
};

TEST(Text, EachFormCountsAndShowsAsTheRulesSay) {
    // Some literals are split because a hex escape takes in every hex digit after it: "\x80a"
    // would be read as one escape. A control character of two bytes, C2 85, is valid and shows as
    // its one code, \x85, while a malformed sequence shows byte by byte, so E0 80 AF counts three
    // and gives three escapes.
    const TextCase cases[] = {
        {"plain", "abc", 3, 3, "abc"},
        {"accented", "a\xC3\xA7\xC3\xA3o", 4, 6, "a\xC3\xA7\xC3\xA3o"},
        {"four-byte character", "\xF0\x9F\x98\x80", 1, 4, "\xF0\x9F\x98\x80"},
        {"stray continuation byte",
         "\x80"
         "a",
         2, 0, "\\x80a"},
        {"cut sequence", "a\xC3", 2, 1, "a\\xC3"},
        {"overlong two-byte slash", "\xC0\xAF", 2, 0, "\\xC0\\xAF"},
        {"overlong three-byte slash", "\xE0\x80\xAF", 3, 0, "\\xE0\\x80\\xAF"},
        {"surrogate", "\xED\xA0\x80", 3, 0, "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4, 0, "\\xF4\\x90\\x80\\x80"},
        {"C0 control",
         "a\x01"
         "b",
         3, 3, "a\\x01b"},
        {"line feed and tab", "a\nb\tc", 5, 5, "a\\nb\\tc"},
        {"carriage return", "a\rb", 3, 3, "a\\x0Db"},
        {"escape", "\x1B[2J", 4, 4, "\\x1B[2J"},
        {"DEL", "\x7F", 1, 1, "\\x7F"},
        {"C1 control NEL", "\xC2\x85", 1, 2, "\\x85"},
        {"C1 control CSI", "\xC2\x9B", 1, 2, "\\x9B"},
        {"backslash", "\\", 1, 1, "\\\\"},
        {"no-break space",
         "a\xC2\xA0"
         "b",
         3, 4, "a<U+00A0>b"},
        {"zero-width space", "\xE2\x80\x8B", 1, 3, "<U+200B>"},
        {"right-to-left override", "\xE2\x80\xAE", 1, 3, "<U+202E>"},
        {"byte order mark", "\xEF\xBB\xBF", 1, 3, "<U+FEFF>"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CharacterCount(c.bytes), c.characters);
        // The length stops at the first bad byte: "a" followed by a lone C3 is two characters but
        // one valid byte.
        EXPECT_EQ(Utf8ValidLength(c.bytes), c.validBytes);
        EXPECT_EQ(Printable(c.bytes), c.shown);
    }
}

// A long value is cut by the same count as everything else: stray bytes
// count as characters there too.
TEST(Text, EchoedCutsAfterSixtyCharactersWhateverTheyAre) {
    EXPECT_EQ(Echoed(std::string(60, 'a')), std::string(60, 'a'));
    // The number in brackets is the length of the whole value, not of the part cut off.
    EXPECT_EQ(Echoed(std::string(61, 'a')), std::string(60, 'a') + "... (61 characters)");
    std::string strays;
    std::string shownStrays;
    for (int i = 0; i < 60; ++i) {
        strays += "\x80";
        shownStrays += "\\x80";
    }
    // Sixty stray bytes show as 240 characters and are still not cut, because the limit is counted
    // before escaping.
    EXPECT_EQ(Echoed(strays), shownStrays);
    EXPECT_EQ(Echoed(strays + "\x80"), shownStrays + "... (61 characters)");
    std::string accents;
    for (int i = 0; i < 61; ++i) {
        accents += "\xC3\xA7";
    }
    // Sixty characters of two bytes each make 120 bytes, so the cut falls between characters and
    // never inside one.
    EXPECT_EQ(Echoed(accents), accents.substr(0, 120) + "... (61 characters)");
}

TEST(Text, FirstControlCharacterCountsPositionsAsCharacterCountDoes) {
    EXPECT_FALSE(FirstControlCharacter("ab\xC3\xA7"));
    const auto afterAccent = FirstControlCharacter("\xC3\xA7\x01");
    // ASSERT, since the lines below read the value and must not run without one.
    ASSERT_TRUE(afterAccent);
    EXPECT_EQ(afterAccent->character, U'\x01');
    // The accented letter is two bytes but one character, so the control after it is the second.
    EXPECT_EQ(afterAccent->position, 2u);
    const auto afterStray = FirstControlCharacter("\x80\xC2\x85");
    ASSERT_TRUE(afterStray);
    // The character is the decoded one, U+0085, not its first byte C2. The stray 80 before it
    // takes position 1.
    EXPECT_EQ(afterStray->character, U'\x85');
    EXPECT_EQ(afterStray->position, 2u);
}

// A case ends in one of three ways: stored; refused for a character, with a position from 1; or
// refused as malformed, with position 0.
struct ImageTextCase {
    const char* what;
    std::string utf8;
    bool stored;
    std::string bytes;    // Windows-1252, when stored
    char32_t unstorable;  // when refused for a character
    std::size_t position; // its position
};

TEST(Text, ImageTextIsWindows1252OrRefusedWithTheCharacter) {
    // The check mark follows "ok", hence position 3. The string with NUL is given its length, as a
    // plain literal would end at the NUL; its character is 0, so the position is what tells it
    // from a malformed text. A real question mark must be stored like any other character.
    const ImageTextCase cases[] = {
        {"accented", "a\xC3\xA7\xC3\xA3o", true, "a\xE7\xE3o", 0, 0},
        {"euro sign", "\xE2\x82\xAC", true, "\x80", 0, 0},
        {"question mark itself", "?", true, "?", 0, 0},
        {"check mark", "ok\xE2\x9C\x93", false, "", 0x2713, 3},
        {"four-byte character", "\xF0\x9F\x98\x80", false, "", 0x1F600, 1},
        {"NUL", std::string("a\0b", 3), false, "", 0, 2},
        {"overlong", "\xC0\xAF", false, "", 0, 0},
        {"surrogate", "\xED\xA0\x80", false, "", 0, 0},
    };
    for (const ImageTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set by the call only when there is a character to name, so each case starts with it
        // empty.
        std::optional<CharacterAt> unstorable;
        const std::optional<std::string> bytes = ImageTextFromUtf8(c.utf8, unstorable);
        EXPECT_EQ(bytes.has_value(), c.stored);
        if (c.stored) {
            EXPECT_EQ(*bytes, c.bytes);
            // What was stored must come back as the same UTF-8.
            EXPECT_EQ(Utf8FromImageText(*bytes), c.utf8);
        } else if (c.position != 0) {
            ASSERT_TRUE(unstorable);
            EXPECT_EQ(unstorable->character, c.unstorable);
            EXPECT_EQ(unstorable->position, c.position);
        } else {
            EXPECT_FALSE(unstorable); // malformed: no character to name
        }
    }
}

TEST(Text, Utf16PairsBecomeOneCharacterAndLoneSurrogatesAreRefused) {
    EXPECT_EQ(Utf8FromUtf16(u"a\u00E7"), std::optional<std::string>("a\xC3\xA7"));
    // The pair joins as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four bytes in UTF-8.
    EXPECT_EQ(Utf8FromUtf16(u"\xD83D\xDE00"), std::optional<std::string>("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(Utf8FromUtf16(std::u16string(1, u'\xD83D')));
    EXPECT_FALSE(Utf8FromUtf16(std::u16string(1, u'\xDE00') + u"a"));
}

// The image layer's own findings in this program's words; the system's
// errors in the system's.
TEST(Text, FileErrorsAreWordedFromTheirKind) {
    EXPECT_EQ(FileErrorText({ImageErrorKind::NotRegularFile}), "not a regular file");
    EXPECT_EQ(FileErrorText({ImageErrorKind::LinkTargetMissing}), "the link's target is missing");
    EXPECT_EQ(FileErrorText({ImageErrorKind::FolderMissing}), "the folder does not exist");
    EXPECT_EQ(FileErrorText({ImageErrorKind::EmptyName}), "empty file name");
    EXPECT_EQ(FileErrorText(ImageErrorFromCode(EBUSY)), "in use by another program");
    // Compared with strerror itself, as the system's wording differs between platforms.
    EXPECT_EQ(FileErrorText(ImageErrorFromCode(ENOENT)), std::strerror(ENOENT));
    // A code of 0 names no error, so it is worded as an input/output error and not as the system's
    // text for success.
    EXPECT_EQ(FileErrorText(ImageErrorFromCode(0)), std::strerror(EIO));
}

} // namespace
