#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of its own (a tmpfs of `size`) mounted on a folder (root only), unmounted
// when it goes.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder, const QByteArray& size = "256k") : folder_(folder.toLocal8Bit())
    {
        QDir().mkpath(folder);
        mounted_ = geteuid() == 0 &&
                   mount("tmpfs", folder_.constData(), "tmpfs", 0, ("size=" + size).constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

    // Takes every byte left.
    void fill() const
    {
        QFile filler(folder_ + "/relleno");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'r');
        while (filler.write(page) > 0) {
        }
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};
