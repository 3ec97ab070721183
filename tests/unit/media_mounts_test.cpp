/*
 * Gives mediaMountPoints a hand-written Linux mountinfo table and checks which mount points it
 * returns for two media roots.
 */
#include "platform/system/media_mounts.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

TEST(MediaMounts, MountPointsOneOrTwoLevelsUnderAMediaRoot)
{
    // The raw string keeps \040 and \134 as literal octal escapes. /mediateca only shares a root's
    // prefix, and dentro lies three levels down.
    const QString mountInfo = R"(22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw
25 22 0:22 / /proc rw,nosuid shared:12 - proc proc rw
41 22 8:33 / /media/ana/MIS\040FOTOS rw,nosuid shared:6 - vfat /dev/sdc1 rw
40 22 8:17 / /media/PEN rw,nosuid shared:5 - vfat /dev/sdb1 rw
42 22 8:49 / /run/media/ana/DATOS rw,nosuid shared:7 - ext4 /dev/sdd1 rw
43 42 8:50 / /run/media/ana/DATOS/dentro rw shared:8 - ext4 /dev/sdd2 rw
44 22 0:30 / /mediateca/PEN rw shared:9 - ext4 /dev/sde1 rw
45 22 0:31 / /run/user/1000 rw shared:10 - tmpfs tmpfs rw
46 40 8:17 / /media/PEN rw,nosuid shared:11 - vfat /dev/sdb1 rw
47 22 8:65 / /media/A\134B rw shared:13 - vfat /dev/sdf1 rw
)";
    // Order counts: uppercase sorts before lowercase. PEN, mounted twice, appears once.
    EXPECT_EQ(mediaMountPoints(mountInfo, {"/media", "/run/media"}),
              QStringList({"/media/A\\B", "/media/PEN", "/media/ana/MIS FOTOS", "/run/media/ana/DATOS"}));
}
