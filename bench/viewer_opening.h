#pragma once

#include "platform/app/application.h"

#include <QImage>
#include <QString>

// Opening a picture in the image viewer as the disk explorer's "&Ejecutar" does it: from the
// click, the picture loaded into the viewer's picture area and the viewer shown modally, until
// its picture area has painted. The whole window set lives, hidden, on offscreen Qt, and the
// viewer lives hidden between openings, as in the shell, holding no picture: each opening decodes.
class ViewerOpening {
public:
    ViewerOpening();
    // Milliseconds from the click to the painted picture; negative when it never painted.
    double openMs(const QString& windowsPath);
    // The viewer's client area as it was last painted.
    QImage painted() const;

private:
    TApplication application_;
    QImage painted_;
};
