#pragma once

#include "platform/system/drives.h"

#include <QTemporaryDir>

// A shell home of the benchmark's own, so pictures load as the shell loads them: by a Windows path
// on drive C, through the drive map and the reader of users' files.
class BenchHome {
public:
    BenchHome()
    {
        qputenv("ORVIK_HOME", folder_.path().toUtf8());
        DriveMap::instance();
    }
    bool isValid() const { return folder_.isValid(); }
    // The Linux path of a file at the root of drive C.
    QString onDriveC(const QString& name) const { return folder_.filePath("drives/c/" + name); }

private:
    QTemporaryDir folder_;
};
