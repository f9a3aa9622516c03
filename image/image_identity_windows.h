#pragma once

// For the Windows platform files only: a file's identity from what the
// system tells of an open handle.

#include <windows.h>

#include "image/image_identity.h"

namespace brenvola {

inline ImageFileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    // FILETIME counts 100 ns steps from 1601; 11644473600 s lie before 1970.
    constexpr std::int64_t From1601 = 116444736000000000LL;
    const std::int64_t written =
        (static_cast<std::int64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime;
    ImageFileIdentity identity;
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    identity.modifiedNs = (written - From1601) * 100;
    return identity;
}

} // namespace brenvola
