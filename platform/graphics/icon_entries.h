#pragma once

#include <QByteArrayView>
#include <QList>

// One picture of an icon file, with the size and depth its own header gives.
struct IconEntry {
    QByteArrayView bytes;
    int directoryWidth = 0;
    int directoryHeight = 0;
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    bool png = false;
};

// Reads the directory and checks every entry: its bytes inside the file, a PNG's chunks whole, a
// bitmap's header sound and its pixels inside the entry. Fails with the icon or bitmap messages.
QList<IconEntry> readIconEntries(QByteArrayView file);

// The entry to show: the one nearest to 32 x 32 (so 32 x 32 itself when there is one), among
// those the one with the most colours, among equals the first.
qsizetype chooseIconEntry(const QList<IconEntry>& entries);
