// The mount table as the Linux source reads it: which mounts may be cards.
#include <gtest/gtest.h>

#include "cards/card_mounts.h"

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
