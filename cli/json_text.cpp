#include "cli/json_text.h"

#include <cstdint>
#include <cstdio>

namespace brenvola {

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
            ++i;
        } else {
            out.push_back(json[i]);
        }
    }
    return out;
}

} // namespace brenvola
