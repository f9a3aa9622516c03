/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and prepares it for display, JSON output
 * or matching. Code points are read from UTF-8 through NextCodePoint, which advances the index
 * past a well-formed character and leaves it in place otherwise. Each caller thus decides what a
 * bad byte means: ImageTextFromUtf8 refuses the text, Utf8ValidLength stops there, Printable
 * escapes that byte and goes on. AppendUtf8 is the writing side, used by both conversions to
 * UTF-8.
 */
#include "cli/text_forms.h"

#include "common/text8bit.h"

#include <cstdint>
#include <cstdio>

namespace brenvola {

namespace {

// Appends c in one to four bytes: the first holds the length mark and the top bits, each later one
// six more bits. U+00E9 gives C3 (C0 | 3) and A9 (80 | 29). c is not checked, so surrogates must
// be paired or refused before the call, as Utf8FromUtf16 does.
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
    // Callers must ensure i < text.size(); an empty rest is not handled here.
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int extra = 0;
    char32_t c = 0;
    // The smallest code point that needs this many bytes; a smaller result means an overlong form.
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
        // A continuation byte (80 to BF) or F8 and above cannot start a character.
        return std::nullopt;
    }
    // The character needs extra + 1 bytes. With one byte left and extra = 1, 1 <= 1 refuses it
    // before the loop reads past the end.
    if (text.size() - i <= static_cast<std::size_t>(extra)) {
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: for C3 A9, c goes from 3 to (3 << 6) | 29 hex =
        // E9.
        c = (c << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below its least of 80 hex, and is refused here; otherwise one character
    // could be written in several ways.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    // Moved only on success: callers rely on i still pointing at the bad byte after a failure.
    i += extra + 1;
    return c;
}

} // namespace

std::string Utf8FromImageText(std::string_view bytes8bit) {
    std::string out;
    // Windows-1252 lies within the basic plane, so each unit is a whole code point and needs no
    // surrogate handling.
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
            // Each half carries ten bits above the 10000 hex base: D83D DE00 gives 10000 + F400 +
            // 200 = 1F600.
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half is used up; left in place, it would be met next as unpaired and the
            // whole text refused.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::optional<std::string> ImageTextFromUtf8(std::string_view utf8,
                                             std::optional<CharacterAt>& unstorable) {
    // Cleared first, so that after an empty result a set value means an unstorable character and
    // an unset one malformed UTF-8.
    unstorable.reset();
    std::size_t characters = 0;
    std::string bytes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c) {
            return std::nullopt;
        }
        // Windows-1252 has no character outside the basic plane; within it,
        // the shared conversion marks a character it cannot store with '?'.
        const std::string byte =
            *c > 0xFFFF ? std::string("?") : ToCp1252(std::u16string(1, static_cast<char16_t>(*c)));
        // A '?' is a failure mark only when the input was something else, so a typed question mark
        // passes. characters counts those already stored, hence the + 1: in "aЖ" the second is
        // reported at position 2.
        if (*c == 0 || (byte == "?" && *c != U'?')) {
            unstorable = CharacterAt{*c, characters + 1};
            return std::nullopt;
        }
        bytes += byte;
        ++characters;
    }
    return bytes;
}

namespace {

// Characters that show as nothing or as a plain blank: no-break and other
// spaces, soft hyphen, zero-width and direction marks, the byte order mark.
bool IsInvisible(char32_t c) {
    return c == 0xA0 || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 ||
           c == 0x180E || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

} // namespace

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

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        if (!NextCodePoint(utf8, i)) {
            // One bad byte counts as one character, and decoding resumes at the very next byte,
            // which may start a good one.
            i = start + 1;
        }
        ++count;
    }
    return count;
}

std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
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
        } else if (IsControlCharacter(*c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(*c));
            out += hex;
        } else if (IsInvisible(*c)) {
            out += "<" + CodePointName(*c) + ">";
        } else {
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

std::string Echoed(std::string_view utf8) {
    constexpr std::size_t Shown = 60;
    std::size_t characters = 0;
    std::size_t cut = utf8.size();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character; any other starts one. The cut is
        // therefore set at a starting byte: for 61 ASCII letters, cut is 60 and the count goes on
        // to 61.
        if ((static_cast<std::uint8_t>(utf8[i]) & 0xC0) != 0x80) {
            if (characters == Shown) {
                cut = i;
            }
            ++characters;
        }
    }
    if (characters <= Shown) {
        return Printable(utf8);
    }
    return Printable(utf8.substr(0, cut)) + "... (" + std::to_string(characters) + " characters)";
}

std::string InTable(std::string_view utf8) {
    const std::string shown = Printable(utf8);
    if (shown.empty() || (shown.front() != ' ' && shown.back() != ' ')) {
        return shown;
    }
    std::string quoted = "\"";
    for (const char c : shown) {
        // Quotes inside are escaped so they cannot be taken for the closing one; backslashes were
        // already doubled by Printable.
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::optional<CharacterAt> FirstControlCharacter(std::string_view utf8) {
    std::size_t i = 0;
    std::size_t position = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        ++position;
        if (!c) {
            // A bad byte takes a position but is not itself reported as a control character, even
            // when its value is 80 to 9F hex.
            i = start + 1;
            continue;
        }
        if (IsControlCharacter(*c)) {
            return CharacterAt{*c, position};
        }
    }
    return std::nullopt;
}

std::string JsonWithEscapedControls(const std::string& json) {
    // The library escapes C0 itself; DEL and C1 occur only inside strings,
    // and their UTF-8 forms (7F, C2 80 to C2 9F) cannot be part of another
    // character.
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(json[i]);
        char escape[8];
        if (byte == 0x7F) {
            out += "\\u007f";
        } else if (byte == 0xC2 && i + 1 < json.size() &&
                   static_cast<std::uint8_t>(json[i + 1]) >= 0x80 &&
                   static_cast<std::uint8_t>(json[i + 1]) <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned>(static_cast<std::uint8_t>(json[i + 1])));
            out += escape;
            // Skips the second byte, already covered by the escape; copied on its own it would
            // leave malformed UTF-8.
            ++i;
        } else {
            out.push_back(json[i]);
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
            // Undecodable bytes are kept as they are, so folding does not fail on malformed text.
            out.push_back(utf8[start]);
            i = start + 1;
        } else if (*c < 0x80) {
            const char a = static_cast<char>(*c);
            out.push_back(a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a);
        } else if (*c >= 0xC0 && *c <= 0xFF && *c != 0xD7 && *c != 0xF7) {
            // Both halves of the table hold lower case, so this also folds case: U+00C7 and U+00E7
            // are entries 7 and 39, both 'c'. The signs U+00D7 and U+00F7 are excluded above and
            // copied; their entries only keep the later ones in place.
            out.push_back(Base[*c - 0xC0]);
        } else {
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

} // namespace brenvola
