#pragma once

#include <cstdint>

namespace brenvola {

// What tells one file from another, and one version of a file from the next:
// the volume it lies on and its number there (device and inode on POSIX, the
// volume serial number and file index on Windows), its length and its last
// write time. A card swapped for another, or an image replaced or rewritten by
// anyone, gives another identity.
struct ImageFileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // nanoseconds since 1970

    bool operator==(const ImageFileIdentity& other) const {
        return volume == other.volume && file == other.file && size == other.size &&
               modifiedNs == other.modifiedNs;
    }
    bool operator!=(const ImageFileIdentity& other) const { return !(*this == other); }
};

} // namespace brenvola
