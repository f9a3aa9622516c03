#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/image_layout.h"

namespace brenvola {

// What a load does not say: the settings whose bytes it replaces by their
// defaults, and the bytes that belong to no setting.

enum class ReplacedReason {
    Unterminated,    // Text: no zero byte within the field
    OutOfRange,      // Word: outside the values kept on load
    UnknownPosition, // ListPosition: beyond the list's last item
    NotAFlag,        // Flag: neither 0x30 nor 0x31 (reads as off)
};

struct ReplacedSetting {
    SettingId id;
    ReplacedReason reason;
    std::uint32_t held;    // Word, ListPosition, Flag: the value in the image
    std::string heldBytes; // Text: the field's bytes, as the image holds them
    bool erased;           // every byte of the setting is 0xFF, the device's blank state
};

// In address order; empty when a load keeps every value.
std::vector<ReplacedSetting> ImageReplacedSettings(const std::uint8_t* image);

// A run of bytes, both ends included.
struct ImageByteRange {
    unsigned first;
    unsigned last;
};

// The runs of bytes that no setting occupies, in address order.
const std::vector<ImageByteRange>& ImageFreeRanges();

} // namespace brenvola
