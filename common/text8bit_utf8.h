#pragma once

#include "common/utf8.h"

#include <optional>
#include <string>
#include <string_view>

namespace brenvola {

// The image's Windows-1252 (common/text8bit.h) to and from the UTF-8 of the
// command line, profiles and output.

// Windows-1252 bytes as UTF-8.
std::string Utf8FromImageText(std::string_view bytes8bit);

// UTF-8 as Windows-1252, refusing rather than replacing: nothing when the
// text is not well-formed UTF-8 or holds a character that Windows-1252 cannot
// store (the NUL character included, which would end the text early).
// unstorable receives that character and its position (nothing for
// malformed UTF-8).
std::optional<std::string> ImageTextFromUtf8(std::string_view utf8,
                                             std::optional<CharacterAt>& unstorable);

} // namespace brenvola
