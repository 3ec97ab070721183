#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

enum class FileType { Bmp, Jpeg, Ico };

// One picture of a file: an ICO holds one or more, BMP and JPEG files one.
struct ImageEntry {
    QSize size;
    int bitsPerPixel;
};

// One file under art/: what it is for, what it holds, and how it is drawn.
struct ArtFile {
    QString path;
    QString window;
    QString control;
    QString role;
    FileType type;
    QList<ImageEntry> images;
    std::function<QImage(const ImageEntry&)> render;
};

const QList<ArtFile>& catalogue();
