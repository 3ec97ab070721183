#pragma once

#include "tests/failure_message.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>

// The sample pictures of the test suites, read in place, and comparisons with their references.

inline QString samplePath(const QString& relative)
{
    return QStringLiteral(ORVIK_SAMPLES "/") + relative;
}

inline QByteArray readSample(const QString& relative)
{
    QFile file(samplePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of a sample folder with the given suffix, as paths relative to the samples.
inline QStringList samplesIn(const QString& folder, const QString& suffix)
{
    QStringList paths;
    for (const QString& name : QDir(samplePath(folder)).entryList({"*" + suffix}, QDir::Files, QDir::Name))
        paths << folder + "/" + name;
    return paths;
}

inline const QStringList kDecodeMessages = {"Bitmap image is not valid", "Stream read error",
                                            "Icon image is not valid", "Out of memory"};

// Little-endian bytes of a value, for building headers by hand.
inline QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i)));
    return out;
}

// Same size, and every pixel within `tolerance` in each channel. Fully transparent pixels match
// whatever colour they carry.
inline testing::AssertionResult samePixels(const QImage& actual, const QImage& expected, int tolerance = 0)
{
    if (expected.isNull()) return testing::AssertionFailure() << "no reference picture";
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << ", expected " << expected.width() << "x" << expected.height();
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = e.pixel(x, y);
            if (qAlpha(p) == 0 && qAlpha(q) == 0) continue;
            const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (difference > tolerance)
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << p << ", expected " << q;
        }
    return testing::AssertionSuccess();
}
