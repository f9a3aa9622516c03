#pragma once

#include <cstdint>
#include <vector>

#include "cards/card.h"
#include "profile/profile_check.h"

namespace brenvola {

// What one read of a card's BRENVOLA.E2P found, before any profile is
// compared with it.
struct CardImageRead {
    bool exists = false;  // the file exists (Missing: false, error none)
    bool writable = true; // the file (or, when missing, its folder) may be written
    bool inUse = false;   // another program or run holds it
    ImageError error;     // the read failed (not for a missing file)
    std::uint64_t size = 0;
    std::vector<std::uint8_t> image; // ImageSize bytes when read (0x00 after the end)
    std::size_t length = 0;          // how many bytes the file gave (at most ImageSize)
};

// The state a read gives, compared with profile (null: no profile open;
// an image with values is then HasValues). Pure: no file is touched.
CardState ClassifyCardRead(const CardImageRead& read, const std::vector<SettingChange>* profile);

} // namespace brenvola
