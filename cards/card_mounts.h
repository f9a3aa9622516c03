#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenvola {

// One line of /proc/self/mountinfo that may be a card.
struct MountEntry {
    std::string majorMinor; // "8:17"
    std::string mountPoint; // unescaped (\040 is a space)
    std::string source;     // "/dev/sdb1"
    bool readOnly = false;  // the mount's own options say ro
};

// The mounts of mountinfo (its whole text) whose mount point is a folder
// right under /media/USER or /run/media/USER.
std::vector<MountEntry> UserMediaMounts(std::string_view mountinfo, const std::string& user);

// A /dev/disk/by-label or by-uuid name decoded as udev encodes it ("\x20"
// for a space).
std::string DecodeUdevName(std::string_view name);

} // namespace brenvola
