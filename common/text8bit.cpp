#include "common/text8bit.h"

#include <array>
#include <cstdint>

namespace brenvola {

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes that Windows-1252
// leaves undefined keep the control character of the same value.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char DefaultChar = '?';

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The byte for one UTF-16 code unit, or DefaultChar when there is none.
char EncodeUnit(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return DefaultChar;
}

} // namespace

std::string ToCp1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A character outside the basic plane: one character, one '?'.
            bytes.push_back(DefaultChar);
            ++i;
            continue;
        }
        bytes.push_back(EncodeUnit(c));
    }
    return bytes;
}

std::u16string FromCp1252(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto byte = static_cast<std::uint8_t>(b);
        if (byte >= 0x80 && byte <= 0x9F) {
            text.push_back(HighControlRange[byte - 0x80]);
        } else {
            text.push_back(static_cast<char16_t>(byte));
        }
    }
    return text;
}

} // namespace brenvola
