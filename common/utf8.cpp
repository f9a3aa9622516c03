/*
 * Converts code points to and from UTF-8 and steps through text that may be malformed.
 * NextCodePoint holds the one strict decoding rule, and the length check, the character count and
 * the control character search all reach it, directly or through NextCharacter. It moves the
 * caller's index only on success; NextCharacter adds a one-byte step over a bad byte, so that a
 * walk gets to the end of any text.
 */
#include "common/utf8.h"

#include <cstdint>

namespace brenvola {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // The lead byte and its continuation bytes must all be there before any is read: with 2 bytes
    // left and extra 2, 2 <= 2 refuses.
    if (text.size() - i <= static_cast<std::size_t>(extra)) {
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // least catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    i += extra + 1;
    return c;
}

std::size_t Utf8ValidLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (!NextCodePoint(text, i)) {
            return start;
        }
    }
    return i;
}

Utf8Character NextCharacter(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    const std::optional<char32_t> c = NextCodePoint(text, i);
    if (!c) {
        // A failed decode leaves i in place; without this step the loops of CharacterCount and
        // FirstControlCharacter would not end.
        i = start + 1;
    }
    return {c, text.substr(start, i - start)};
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        NextCharacter(utf8, i);
    }
    return count;
}

std::optional<std::string> Utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A low surrogate with no high one before it, or a high one that is last or not
            // followed by a low one.
            return std::nullopt;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::optional<CharacterAt> FirstControlCharacter(std::string_view utf8) {
    std::size_t position = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> c = NextCharacter(utf8, i).codePoint;
        ++position;
        // A stray byte 0x85 has no code point, so it moves the position on but is not taken for
        // the control U+0085.
        if (c && IsControlCharacter(*c)) {
            return CharacterAt{*c, position};
        }
    }
    return std::nullopt;
}

} // namespace brenvola
