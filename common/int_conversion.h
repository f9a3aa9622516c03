#pragma once

#include <cstdint>
#include <string_view>

namespace brenvola {

// Turns a text into a signed 32-bit integer: leading blanks, an optional
// sign, then decimal digits within the signed 32-bit range, or hexadecimal
// digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit two's-complement
// pattern. Nothing may follow the digits. Any other text throws
// EConvertError with the message "''<text>'' is not a valid integer value".
std::int32_t StrToInt(std::u16string_view text);

} // namespace brenvola
