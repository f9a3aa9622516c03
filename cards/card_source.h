#pragma once

#include <memory>
#include <string>
#include <vector>

namespace brenvola {

// A place that stands for a card: a removable volume the system lists.
struct CardPlace {
    std::string place;     // UTF-8: the mount path, or the drive's root ("E:\")
    std::string label;     // the volume label; empty when none
    std::string serial;    // the volume serial number, empty when not given
    bool readOnly = false; // mounted or write-protected read-only
};

// The removable volumes with a medium, as the system gives them. Linux:
// every volume mounted under /media/$USER or /run/media/$USER whose disk is
// removable (the kernel's flag) or hangs on a USB or MMC bus, with the label
// and serial of /dev/disk/by-label and by-uuid; the mount table is read
// again only when the kernel says it changed. Windows: every drive from C:
// on (no floppy probing) of the removable type with a medium, with no
// "insert a disk" box for an empty reader. One object per list, used from
// one thread at a time.
class SystemCardSource {
public:
    SystemCardSource();
    ~SystemCardSource();
    SystemCardSource(const SystemCardSource&) = delete;
    SystemCardSource& operator=(const SystemCardSource&) = delete;

    std::vector<CardPlace> List();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace brenvola
