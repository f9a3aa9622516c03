#include "cli/text_forms.h"

#include "common/text8bit.h"

#include <cstdint>
#include <cstdio>

namespace {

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

// Decodes one character at text[i], advancing i; nothing for ill-formed
// UTF-8 (overlong forms, surrogates, values above U+10FFFF, cut sequences).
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
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    i += extra + 1;
    return c;
}

} // namespace

std::string Utf8FromImageText(std::string_view bytes8bit) {
    std::string out;
    for (const char16_t c : FromCp1252(bytes8bit)) {
        AppendUtf8(out, c);
    }
    return out;
}

std::optional<std::string> Utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::optional<std::string> ImageTextFromUtf8(std::string_view utf8, std::string& unstorable) {
    unstorable.clear();
    std::string bytes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c) {
            return std::nullopt;
        }
        // Windows-1252 has no character outside the basic plane; within it,
        // the shared conversion marks a character it cannot store with '?'.
        const std::string byte =
            *c > 0xFFFF ? std::string("?") : ToCp1252(std::u16string(1, static_cast<char16_t>(*c)));
        if (*c == 0 || (byte == "?" && *c != U'?')) {
            unstorable = std::string(utf8.substr(start, i - start));
            return std::nullopt;
        }
        bytes += byte;
    }
    return bytes;
}

std::string Printable(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<std::uint8_t>(utf8[start]));
            out += hex;
            i = start + 1;
            continue;
        }
        if (*c == U'\\') {
            out += "\\\\";
        } else if (*c == U'\n') {
            out += "\\n";
        } else if (*c == U'\t') {
            out += "\\t";
        } else if (*c < 0x20 || (*c >= 0x7F && *c <= 0x9F)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(*c));
            out += hex;
        } else {
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

std::string FoldForMatching(std::string_view utf8) {
    // Latin-1 letters with accents, by code point from U+00C0, as their base letter.
    static const char Base[] = "aaaaaaaceeeeiiiidnooooo*ouuuuyts"  // U+00C0..U+00DF
                               "aaaaaaaceeeeiiiidnooooo/ouuuuyty"; // U+00E0..U+00FF
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c) {
            out.push_back(utf8[start]);
            i = start + 1;
        } else if (*c < 0x80) {
            const char a = static_cast<char>(*c);
            out.push_back(a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a);
        } else if (*c >= 0xC0 && *c <= 0xFF && *c != 0xD7 && *c != 0xF7) {
            out.push_back(Base[*c - 0xC0]);
        } else {
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}
