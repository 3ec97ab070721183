#pragma once

#include "platform/graphics/metafile/device_context.h"

#include <QPainter>
#include <QPen>
#include <QTransform>
#include <optional>

namespace metafile {

// How much a transform enlarges lengths, on average over directions.
double lengthScale(const QTransform& t);

// A metafile pen as it draws on the target: a Qt pen for paths in target pixels, and the colour
// that fills the gaps of a styled line drawn over an opaque background.
struct TargetPen {
    QPen pen = Qt::NoPen;
    std::optional<QColor> gaps;
};

// The selected pen of `state` in `colour`, for figures mapped by `logicalToTarget`. A `vast`
// figure is drawn without dashes.
TargetPen targetPen(const DcState& state, QColor colour, const QTransform& logicalToTarget, bool vast);

// Strokes a path given in target pixels, without antialiasing.
void strokeOnTarget(QPainter& painter, const QPainterPath& onTarget, const TargetPen& pen);

// The box a figure is drawn in: an inside-frame pen shrinks it so that the whole outline stays
// within the pixels of the box the metafile gave. A box that leaves out its right and bottom edge
// (`lowerRightExcluded`) is a pixel smaller there, so that its outline runs through the last pixels
// inside it.
QRectF frameForPen(const QRectF& logicalBox, const PenSpec& pen, const QTransform& logicalToTarget,
                   bool lowerRightExcluded);

} // namespace metafile
