#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QVariantMap>
#include <string>
#include <vector>

#include "work_folder.h"

namespace brenvola {

// A disk the stand-in UDisks2 knows: a block device with a filesystem, a
// slot of a drive (blocks naming one drive are the slots of one reader).
struct StandInDisk {
    std::string block;      // "sdb1": /org/freedesktop/UDisks2/block_devices/sdb1
    std::string drive;      // "reader": /org/freedesktop/UDisks2/drives/reader
    std::string serial;     // the block's IdUUID, a FAT volume's serial "1A2B-3C4D"
    std::string mountPoint; // UTF-8; empty: not mounted
    // What its Unmount does: "unmounts" (the mount point goes), "busy"
    // (UDisks2's DeviceBusy), "not-authorized" (NotAuthorizedCanObtain).
    std::string unmount = "unmounts";
};

// A system bus of the test's own, with python-dbusmock standing in for
// UDisks2 (tests/support/udisks2_stand_in.py) on it, started by the bus at
// the first call. The process's DBUS_SYSTEM_BUS_ADDRESS names this bus (one
// socket path for the whole process: the D-Bus library reads the variable
// once); one stand-in at a time. Throws std::runtime_error when the bus does
// not start.
class StandInUdisks2 {
public:
    enum class Service { Present, Absent }; // Absent: a bus without UDisks2

    explicit StandInUdisks2(const std::vector<StandInDisk>& disks,
                            Service service = Service::Present);
    ~StandInUdisks2();
    StandInUdisks2(const StandInUdisks2&) = delete;
    StandInUdisks2& operator=(const StandInUdisks2&) = delete;

    // Every call the drives and blocks received, as "OBJECT METHOD", the
    // blocks' first, in the order given, then the drives'.
    std::vector<std::string> Calls() const;

    // The options (the a{sv} argument) of each call of method on object.
    std::vector<QVariantMap> OptionsOf(const QString& object, const QString& method) const;

private:
    std::vector<StandInDisk> disks_;
    TemporaryFolder folder_;
    QProcess bus_;
    QString connectionName_;
    QDBusConnection connection_;
};

} // namespace brenvola
