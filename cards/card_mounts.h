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

// Where the system tells about its disks.
struct DiskFolders {
    std::string sysDevBlock = "/sys/dev/block"; // MAJ:MIN links to the devices
    std::string devDisk = "/dev/disk";          // by-label and by-uuid links to the devices
};

// What a mount's device tells, once per mount: whether it is a card (the
// disk's removable flag, or a USB or MMC bus: an SD card in a built-in
// reader and many USB readers say they are not removable), and its label
// and serial number from the by-label and by-uuid links that point at the
// mount's source.
struct MountNames {
    bool card = false;
    std::string label;
    std::string serial;
};
MountNames NamesOfMount(const MountEntry& mount, const DiskFolders& folders = DiskFolders{});

// A /dev/disk/by-label or by-uuid name decoded as udev encodes it ("\x20"
// for a space).
std::string DecodeUdevName(std::string_view name);

} // namespace brenvola
