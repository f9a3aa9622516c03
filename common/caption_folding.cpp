#include "common/caption_folding.h"

#include "common/ascii_case.h"
#include "common/utf8.h"

namespace brenvola {

std::string FoldForMatching(std::string_view utf8) {
    // Latin-1 letters with accents, by code point from U+00C0, as their base letter.
    static const char Base[] = "aaaaaaaceeeeiiiidnooooo*ouuuuyts"  // U+00C0..U+00DF
                               "aaaaaaaceeeeiiiidnooooo/ouuuuyty"; // U+00E0..U+00FF
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Character character = NextCharacter(utf8, i);
        const std::optional<char32_t> c = character.codePoint;
        if (!c) {
            out.append(character.bytes);
        } else if (*c < 0x80) {
            out.push_back(AsciiLower(static_cast<char>(*c)));
        } else if (*c >= 0xC0 && *c <= 0xFF && *c != 0xD7 && *c != 0xF7) {
            out.push_back(Base[*c - 0xC0]);
        } else {
            out.append(character.bytes);
        }
    }
    return out;
}

} // namespace brenvola
