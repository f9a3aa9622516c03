#include "common/text8bit_utf8.h"

#include "common/text8bit.h"

#include <algorithm>

namespace brenvola {

std::string Utf8FromImageText(std::string_view bytes8bit) {
    // Below 0x80 Windows-1252 is ASCII, as UTF-8 is: most texts (servers,
    // ports, APNs) come out as they are.
    if (std::all_of(bytes8bit.begin(), bytes8bit.end(),
                    [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
        return std::string(bytes8bit);
    }
    std::string out;
    for (const char16_t c : FromCp1252(bytes8bit)) {
        AppendUtf8(out, c);
    }
    return out;
}

std::optional<std::string> ImageTextFromUtf8(std::string_view utf8,
                                             std::optional<CharacterAt>& unstorable) {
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
        if (*c == 0 || (byte == "?" && *c != U'?')) {
            unstorable = CharacterAt{*c, characters + 1};
            return std::nullopt;
        }
        bytes += byte;
        ++characters;
    }
    return bytes;
}

} // namespace brenvola
