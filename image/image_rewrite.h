#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/image_inspect.h"
#include "image/image_layout.h"

namespace brenvola {

// What a save, which rewrites the whole image from the erased state, changed
// in an image beyond the values it was given: the bytes of before (the file's
// first length bytes) that after no longer holds, by what they were.

enum class RewriteDropKind {
    Replaced,      // a value a load replaces by its default (replaced holds why)
    AfterText,     // bytes of a text's field after its zero byte
    DefaultDns,    // an empty DNS server, stored as the default
    Rewritten,     // any other change to the setting's bytes
    FreeBytes,     // bytes that belong to no setting, erased
    ExtendedShort, // a file shorter than an image, written out whole
};

struct RewriteDrop {
    RewriteDropKind kind;
    SettingId id;             // the setting's drops
    ReplacedSetting replaced; // Replaced
    ImageByteRange range;     // FreeBytes: the run that was not 0xFF
};

// In address order, a setting's drop before the free bytes that follow it.
// A setting whose bytes before were all 0xFF (the device's blank state) is no
// drop: the first save writes its default. length is the file's length; a
// shorter file's missing bytes are no drop, only the fact that it grew.
std::vector<RewriteDrop> ImageRewriteDrops(const std::uint8_t* before, std::size_t length,
                                           const std::uint8_t* after);

} // namespace brenvola
