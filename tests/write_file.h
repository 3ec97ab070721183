#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Writes a file of a test's fixture whole, made executable by its owner when asked.
inline void writeFile(const QString& path, const QByteArray& bytes = {}, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
    if (executable) ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}
