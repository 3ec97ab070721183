#include "platform/graphics/metafile/gradient_fill.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace metafile {

void drawGradient(QPainter& painter, const record::Gradient& g, const QTransform& logicalToTarget)
{
    painter.setTransform(logicalToTarget);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& piece : g.pieces) {
        const record::GradientVertex& a = g.vertices[size_t(piece[0])];
        const record::GradientVertex& b = g.vertices[size_t(piece[1])];
        if (g.mode == 2) {
            // Triangles: filled in the mean of their corner colours.
            const record::GradientVertex& c = g.vertices[size_t(piece[2])];
            const auto mean = [&](int (*channel)(QRgb)) {
                return (channel(a.colour) + channel(b.colour) + channel(c.colour)) / 3;
            };
            QPainterPath triangle;
            triangle.addPolygon(QPolygonF({a.at, b.at, c.at}));
            painter.fillPath(triangle, QColor(mean(qRed), mean(qGreen), mean(qBlue)));
            continue;
        }
        const QRectF box = QRectF(a.at, b.at).normalized();
        QLinearGradient ramp(a.at, g.mode == 0 ? QPointF(b.at.x(), a.at.y()) : QPointF(a.at.x(), b.at.y()));
        ramp.setColorAt(0, QColor(a.colour));
        ramp.setColorAt(1, QColor(b.colour));
        painter.fillRect(box, ramp);
    }
}

} // namespace metafile
