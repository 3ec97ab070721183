#pragma once

#include <QPainter>
#include <QRectF>

// Pieces that several motifs share, in the 32-unit square.
namespace motif {

// A sheet of paper with its top-right corner folded and ruled lines.
void sheet(QPainter& p, const QRectF& area, int lines);
// A screen in a silver bezel; returns the glass area.
QRectF monitor(QPainter& p, const QRectF& bezel);
// A small window with a violet title bar; returns the client area.
QRectF window(QPainter& p, const QRectF& frame);
// A pencil from its tip, pointing down-left at 45 degrees.
void pencil(QPainter& p, const QPointF& tip, qreal length);
// A landscape of sky, sun and hills filling `area`.
void landscape(QPainter& p, const QRectF& area);
// A round badge with a right-pointing arrow.
void arrowBadge(QPainter& p, const QPointF& centre, qreal radius);
// A toothed gear.
void gear(QPainter& p, const QPointF& centre, qreal radius);

} // namespace motif
