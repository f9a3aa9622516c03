#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brenvola {

// UTF-8, the text of the command line, profiles and output, decoded and
// encoded by one rule: well-formed UTF-8 only (no overlong forms, no
// surrogates, nothing above U+10FFFF).

// A character of a text and its position, counted in characters from 1.
struct CharacterAt {
    char32_t character;
    std::size_t position;
};

// Appends one character (a code point up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Decodes the character at text[i] and moves i past it. Nothing, with i
// where it was, for a byte that does not start well-formed UTF-8: a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, a value
// above U+10FFFF.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i);

// A character of a text as CharacterCount counts them: a well-formed
// character with its bytes, or one byte that is not part of one (no code
// point).
struct Utf8Character {
    std::optional<char32_t> codePoint;
    std::string_view bytes;
};

// Reads the character at text[i] (i < text.size()) and moves i past it: one
// byte for a byte that does not start well-formed UTF-8.
Utf8Character NextCharacter(std::string_view text, std::size_t& i);

// How many bytes at the start of text are well-formed UTF-8: text.size()
// when all of it is.
std::size_t Utf8ValidLength(std::string_view text);

// The characters of a text: each well-formed character counts one, and so
// does each byte that is not part of one.
std::size_t CharacterCount(std::string_view utf8);

// C0 controls, DEL and the C1 controls (U+0080 to U+009F).
bool IsControlCharacter(char32_t c);

// The first control character of a text and its position (a byte that is
// not UTF-8 counts as one character, as in CharacterCount).
std::optional<CharacterAt> FirstControlCharacter(std::string_view utf8);

// UTF-16 as UTF-8; nothing when a surrogate is unpaired.
std::optional<std::string> Utf8FromUtf16(std::u16string_view utf16);

} // namespace brenvola
