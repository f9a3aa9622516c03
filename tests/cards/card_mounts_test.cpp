// The mount table as the Linux source reads it: which mounts may be cards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cards/card_mounts.h"
#include "work_folder.h"

using namespace brenvola;

TEST(CardMounts, OnlyAUsersMediaFoldersAreCards) {
    const char* mountinfo =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "60 22 8:17 / /media/ana/CART\\303\\203O\\0401 rw,nosuid,nodev shared:30 - vfat /dev/sdb1 "
        "rw,uid=1000\n"
        "61 22 8:33 / /run/media/ana/SD ro,nosuid shared:31 - vfat /dev/sdc1 ro\n"
        "62 22 8:49 / /media/ana/DISK/inner rw shared:32 - vfat /dev/sdd1 rw\n"
        "63 22 8:65 / /media/bob/OTHER rw shared:33 - vfat /dev/sde1 rw\n"
        "64 22 8:81 / /media/anabel rw shared:34 - vfat /dev/sdf1 rw\n"
        "65 22 179:1 / /media/ana/MMC rw - exfat /dev/mmcblk0p1 ro\n"
        "66 22 0:50 / /media/ana/broken rw shared:35\n";
    const std::vector<MountEntry> mounts = UserMediaMounts(mountinfo, "ana");
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].mountPoint, "/media/ana/CART\xC3\x83O 1");
    EXPECT_EQ(mounts[0].majorMinor, "8:17");
    EXPECT_EQ(mounts[0].source, "/dev/sdb1");
    EXPECT_FALSE(mounts[0].readOnly);
    EXPECT_EQ(mounts[1].mountPoint, "/run/media/ana/SD");
    EXPECT_TRUE(mounts[1].readOnly);
    EXPECT_EQ(mounts[2].mountPoint, "/media/ana/MMC");
    EXPECT_TRUE(mounts[2].readOnly) << "read-only by the file system's own options";
}

TEST(CardMounts, NoUserOrAUserWithASlashFindsNothing) {
    const char* mountinfo = "60 22 8:17 / /media/x/CARD rw - vfat /dev/sdb1 rw\n";
    EXPECT_TRUE(UserMediaMounts(mountinfo, "").empty());
    EXPECT_TRUE(UserMediaMounts(mountinfo, "x/..").empty());
}

TEST(CardMounts, UdevNamesAreDecoded) {
    EXPECT_EQ(DecodeUdevName("MEU\\x20CART\\xc3\\xa3O"), "MEU CART\xC3\xA3O");
    EXPECT_EQ(DecodeUdevName("1A2B-3C4D"), "1A2B-3C4D");
    EXPECT_EQ(DecodeUdevName("odd\\x2"), "odd\\x2");
}

#ifndef _WIN32
namespace {

void Put(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
}

void Link(const std::filesystem::path& link, const std::filesystem::path& target) {
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
}

} // namespace

TEST(CardMounts, ACardIsARemovableDiskOrOneOnAUsbOrMmcBusWithTheNamesItsLinksGive) {
    TemporaryFolder root;
    const std::filesystem::path sys = root.folder() / "sys";
    const std::filesystem::path dev = root.folder() / "dev";
    // A USB reader that says it is not removable, a fixed disk, a removable
    // disk without partitions, an SD card in a built-in reader.
    const std::filesystem::path usb = sys / "devices/pci0000:00/usb1/1-1/host6/block/sdb";
    const std::filesystem::path ata = sys / "devices/pci0000:00/ata1/host0/block/sda";
    const std::filesystem::path whole = sys / "devices/virtual/block/sdc";
    const std::filesystem::path mmc =
        sys / "devices/platform/mmc_host/mmc0/mmc0:0001/block/mmcblk0";
    Put(usb / "removable", "0");
    Put(usb / "sdb1/partition", "1");
    Put(ata / "removable", "0");
    Put(ata / "sda2/partition", "2");
    Put(whole / "removable", "1");
    Put(mmc / "removable", "0");
    Put(mmc / "mmcblk0p1/partition", "1");
    Link(sys / "dev/block/8:17", usb / "sdb1");
    Link(sys / "dev/block/8:2", ata / "sda2");
    Link(sys / "dev/block/8:32", whole);
    Link(sys / "dev/block/179:1", mmc / "mmcblk0p1");
    Put(dev / "sdb1", "");
    Put(dev / "sdc", "");
    Link(dev / "disk/by-label/MEU\\x20CART\\xc3\\xa3O", "../../sdb1");
    Link(dev / "disk/by-uuid/1A2B-3C4D", "../../sdb1");
    Link(dev / "disk/by-uuid/5E6F-7A8B", "../../sdc");
    const DiskFolders folders{(sys / "dev/block").string(), (dev / "disk").string()};

    const MountNames usbCard =
        NamesOfMount(MountEntry{"8:17", "/media/ana/A", (dev / "sdb1").string()}, folders);
    EXPECT_TRUE(usbCard.card);
    EXPECT_EQ(usbCard.label, "MEU CART\xC3\xA3O");
    EXPECT_EQ(usbCard.serial, "1A2B-3C4D");
    EXPECT_FALSE(NamesOfMount(MountEntry{"8:2", "/media/ana/B", "/dev/sda2"}, folders).card);
    const MountNames wholeCard =
        NamesOfMount(MountEntry{"8:32", "/media/ana/C", (dev / "sdc").string()}, folders);
    EXPECT_TRUE(wholeCard.card);
    EXPECT_EQ(wholeCard.label, "");
    EXPECT_EQ(wholeCard.serial, "5E6F-7A8B");
    EXPECT_TRUE(NamesOfMount(MountEntry{"179:1", "/media/ana/D", "/dev/mmcblk0p1"}, folders).card);
    EXPECT_FALSE(NamesOfMount(MountEntry{"0:52", "/media/ana/E", "tmpfs"}, folders).card)
        << "no block device";
}
#endif
