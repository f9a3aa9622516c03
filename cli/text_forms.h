#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program speaks UTF-8 on its command line, in profiles and on its
// output; the image holds Windows-1252.

// Windows-1252 bytes as UTF-8.
std::string Utf8FromImageText(std::string_view bytes8bit);

// UTF-8 as Windows-1252, refusing rather than replacing: nothing when the
// text is not well-formed UTF-8 or holds a character that Windows-1252 cannot
// store (the NUL character included, which would end the text early).
// unstorable receives that character as UTF-8 (empty for malformed UTF-8).
std::optional<std::string> ImageTextFromUtf8(std::string_view utf8, std::string& unstorable);

// UTF-16 as UTF-8; nothing when a surrogate is unpaired.
std::optional<std::string> Utf8FromUtf16(std::u16string_view utf16);

// A text for a terminal or a table: control characters and the backslash as
// escapes (\n, \t, \\, \xHH), so that an image cannot move the cursor or hide
// a line.
std::string Printable(std::string_view utf8);

// The text folded for matching a caption: lower case, accents dropped
// ("Retenção" and "RETENCAO" fold alike). Latin-1 letters only.
std::string FoldForMatching(std::string_view utf8);
