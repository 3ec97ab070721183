#pragma once

#include "platform/graphics/metafile/records.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <vector>

namespace metafile {

// How a metafile's device is laid out before its first record, as its reader found it.
struct PlaySetup {
    QRectF frame;                // the picture's rectangle in device units; drawn onto the target rectangle
    QSizeF unitsPerMm;           // device units per millimetre, for the metric mapping modes
    QSizeF devicePerPixel{1, 1}; // device units per pixel of the picture at its natural size
    bool textModeScales;         // WMF: the player owns the viewport, so MM_TEXT keeps window scaling
    // WMF: figures given by a box leave out its right and bottom edge on the device, as GDI's
    // compatible mode draws them; EMF's boxes hold both edges.
    bool boxesExcludeLowerRight = false;
    int mapMode;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt, viewportExt;
    int objectSlots = 0;
};

// A metafile read completely and checked: its setup, natural size and records.
struct Content {
    PlaySetup setup;
    QSize naturalSize; // pixels at 96 per inch
    std::vector<record::Record> records;
};

enum MapMode {
    kMapText = 1,
    kMapLoMetric = 2,
    kMapHiMetric = 3,
    kMapLoEnglish = 4,
    kMapHiEnglish = 5,
    kMapTwips = 6,
    kMapIsotropic = 7,
    kMapAnisotropic = 8,
};

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPixelsPerInch = 96.0;

} // namespace metafile
