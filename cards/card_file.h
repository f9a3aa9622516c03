#pragma once

#include <cstdint>
#include <string>

#include "image/image_error.h"
#include "image/image_identity.h"

namespace brenvola {

// One stat of a card's file: what tells the list that the file changed.
struct CardFileStamp {
    bool exists = false;
    bool regular = false; // a regular file (not a FIFO, a device, a folder)
    bool folder = false;  // a folder
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // nanoseconds since 1970 (whole seconds on Windows)
    std::int64_t changedNs = 0;  // status change time where the system keeps one

    // The file as a card's identity (image_identity.h): the same numbers as
    // the identity of a held image gives.
    ImageFileIdentity Identity() const { return {device, inode, size, modifiedNs}; }

    bool SameFile(const CardFileStamp& other) const {
        return exists == other.exists && regular == other.regular && device == other.device &&
               inode == other.inode && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs;
    }
};

// One stat of path (UTF-8), following a link. A missing file is no error:
// exists false.
ImageError StampCardFile(const std::string& path, CardFileStamp& stamp);

// Whether path (UTF-8) names an existing folder: one stat.
bool CardFolderExists(const std::string& path);

// The volume that folder (UTF-8) lies on: one stat. False when the folder
// cannot be looked at.
bool CardFolderVolume(const std::string& folder, std::uint64_t& volume);

// Whether folder, on volume, is a mount point: its volume is not its
// parent's, on POSIX; a drive's root on Windows.
bool CardFolderIsMountPoint(const std::string& folder, std::uint64_t volume);

// Whether a new file may be made in folder (UTF-8): a read-only medium or a
// folder the user may not change gives false.
bool CardFolderWritable(const std::string& folder);

} // namespace brenvola
