#pragma once

#include <string>
#include <string_view>

namespace brenvola {

// The 8-bit code page of the image and of the program's messages:
// Windows-1252. The five byte values that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same
// value in both directions, so every byte read from an image survives a load
// and a save unchanged.

// UTF-16 text to Windows-1252. Each character without a Windows-1252 form
// (a surrogate pair counts as one character) becomes '?'.
std::string ToCp1252(std::u16string_view text);

// Windows-1252 bytes to UTF-16 text.
std::u16string FromCp1252(std::string_view bytes);

} // namespace brenvola
