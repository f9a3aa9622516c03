#include "cli/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace brenvola {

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

std::string Counted(std::uint64_t count, const char* thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

std::string Printable(std::string_view utf8) {
    std::string out;
    // The loop has no step of its own: NextCharacter moves i forward.
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Character character = NextCharacter(utf8, i);
        const std::optional<char32_t> c = character.codePoint;
        if (!c) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X",
                          static_cast<std::uint8_t>(character.bytes.front()));
            out += hex;
        } else if (*c == U'\\') {
            // Doubled so that a typed backslash and n show as \\n, distinct from the \n of a real
            // line break.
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
            out.append(character.bytes);
        }
    }
    return out;
}

std::string Echoed(std::string_view utf8) {
    constexpr std::size_t Shown = 60;
    const std::size_t characters = CharacterCount(utf8);
    if (characters <= Shown) {
        return Printable(utf8);
    }
    // Finds the byte where the 61st character starts, so no character is split. Cutting comes
    // before escaping, which keeps escapes whole but lets the output exceed 60: sixty line breaks
    // show as 120 characters.
    std::size_t cut = 0;
    for (std::size_t n = 0; n < Shown; ++n) {
        NextCharacter(utf8, cut);
    }
    return Printable(utf8.substr(0, cut)) + "... (" + std::to_string(characters) + " characters)";
}

std::string InTable(std::string_view utf8) {
    const std::string shown = Printable(utf8);
    // Only plain blanks matter here, since Printable has already turned tabs and no-break spaces
    // into visible forms.
    if (shown.empty() || (shown.front() != ' ' && shown.back() != ' ')) {
        return shown;
    }
    std::string quoted = "\"";
    for (const char c : shown) {
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace brenvola
