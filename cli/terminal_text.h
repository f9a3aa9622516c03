#pragma once

#include "common/utf8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenvola {

// Texts from an image or an argument as they go to a terminal, a table or a
// message.

// A text for a terminal or a table: control characters (C0, DEL, C1) and the
// backslash as escapes (\n, \t, \\, \xHH), bytes that are not UTF-8 as \xHH,
// and characters that show as nothing or as a blank (no-break space, zero
// width and direction marks) as <U+XXXX>, so that neither an image nor an
// argument can move the cursor, hide a line or pass for another text.
std::string Printable(std::string_view utf8);

// Printable, cut to a readable length for a message: a value of thousands
// of characters shows its start and its length (CharacterCount).
std::string Echoed(std::string_view utf8);

// Printable, for a column of a table: a value that starts or ends with a
// blank is put in quotes (a value of blanks shows as "   ", not as nothing).
std::string InTable(std::string_view utf8);

// A number of things for a message: "1 byte", "2048 bytes".
std::string Counted(std::uint64_t count, const char* thing);

// "U+000D".
std::string CodePointName(char32_t c);

} // namespace brenvola
