#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brenvola {

// A character of a text and its position, counted in characters from 1.
struct CharacterAt {
    char32_t character;
    std::size_t position;
};

// The program speaks UTF-8 on its command line, in profiles and on its
// output; the image holds Windows-1252.

// Windows-1252 bytes as UTF-8.
std::string Utf8FromImageText(std::string_view bytes8bit);

// UTF-8 as Windows-1252, refusing rather than replacing: nothing when the
// text is not well-formed UTF-8 or holds a character that Windows-1252 cannot
// store (the NUL character included, which would end the text early).
// unstorable receives that character and its position (nothing for
// malformed UTF-8).
std::optional<std::string> ImageTextFromUtf8(std::string_view utf8,
                                             std::optional<CharacterAt>& unstorable);

// UTF-16 as UTF-8; nothing when a surrogate is unpaired.
std::optional<std::string> Utf8FromUtf16(std::u16string_view utf16);

// A text for a terminal or a table: control characters (C0, DEL, C1) and the
// backslash as escapes (\n, \t, \\, \xHH), bytes that are not UTF-8 as \xHH,
// and characters that show as nothing or as a blank (no-break space, zero
// width and direction marks) as <U+XXXX>, so that neither an image nor an
// argument can move the cursor, hide a line or pass for another text.
std::string Printable(std::string_view utf8);

// Printable, cut to a readable length for a message: a value of thousands
// of characters shows its start and its length.
std::string Echoed(std::string_view utf8);

// Printable, for a column of a table: a value that starts or ends with a
// blank is put in quotes (a value of blanks shows as "   ", not as nothing).
std::string InTable(std::string_view utf8);

// How many bytes at the start of text are well-formed UTF-8: text.size()
// when all of it is.
std::size_t Utf8ValidLength(std::string_view text);

// The characters of a UTF-8 text (bytes that are not UTF-8 count one each).
std::size_t CharacterCount(std::string_view utf8);

// "U+000D".
std::string CodePointName(char32_t c);

// C0 controls, DEL and the C1 controls (U+0080 to U+009F).
bool IsControlCharacter(char32_t c);

// The first control character of a text and its position.
std::optional<CharacterAt> FirstControlCharacter(std::string_view utf8);

// JSON text as the library writes it, with DEL and the C1 controls escaped
// too (\u007f, \u0090), so that no control character reaches a terminal.
std::string JsonWithEscapedControls(const std::string& json);

// The text folded for matching a caption: lower case, accents dropped
// ("Retenção" and "RETENCAO" fold alike). Latin-1 letters only.
std::string FoldForMatching(std::string_view utf8);

} // namespace brenvola
