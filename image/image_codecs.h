#pragma once

#include <cstdint>

namespace brenvola {

// Codecs over an image. Address first, image last; no bounds are checked.
// The two text codecs return true on failure.

void ImageGetByte(unsigned address, std::uint8_t& out, const std::uint8_t* image);
void ImageSetByte(unsigned address, std::uint8_t value, std::uint8_t* image);

// Words are big-endian: high byte at the lower address.
void ImageGetWord(unsigned address, std::uint16_t& out, const std::uint8_t* image);
void ImageSetWord(unsigned address, std::uint16_t value, std::uint8_t* image);

// Reads at most width bytes into buffer (at least width bytes long); fails
// when no zero byte ends the text within the width.
bool ImageGetString(unsigned address, char* buffer, std::uint8_t width, const std::uint8_t* image);
// Writes text up to and including its zero byte, at most width bytes; fails
// when the zero byte did not fit (the text is then stored cut, unterminated).
bool ImageSetString(unsigned address, const char* text, std::uint8_t width, std::uint8_t* image);

} // namespace brenvola
