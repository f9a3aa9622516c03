#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/entry_rules.h"
#include "image/image_layout.h"

namespace brenvola {

// A setting set asks for: the value as given and as the field keeps it.
struct AskedSetting {
    SettingId id;
    GivenValue given;
    SettingValue taken;
};

// What set's rewrite of one image changed besides what was asked, as one
// sentence ("Ilive: ...; bytes 1000 to 1011 ..."), or the empty text when
// nothing else changed. before holds the file's first length bytes as loaded,
// after the image written. A secret's value is never told.
std::string RewriteChangesText(const std::uint8_t* before, std::size_t length,
                               const std::uint8_t* after, const std::vector<AskedSetting>& asked);

// The warnings of one rewrite, each the text of a line: what it changed
// besides what was asked (RewriteChangesText; nothing for an empty or new
// file, which had nothing to lose), and a DNS server asked for
// that is not a dotted IPv4 address, which the device cannot use.
std::vector<std::string> RewriteWarnings(const std::uint8_t* before, std::size_t length,
                                         const std::uint8_t* after,
                                         const std::vector<AskedSetting>& asked);

} // namespace brenvola
