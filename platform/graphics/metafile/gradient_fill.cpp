#include "platform/graphics/metafile/gradient_fill.h"

#include <QImage>
#include <QLinearGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace metafile {

namespace {

// Rows of pixels shaded at a time: the image that carries them stays small whatever the picture.
constexpr int kBandRows = 64;

struct Corner {
    QPointF at; // target pixels
    std::array<double, 3> rgb;
};

// A triangle on the target, its colour an affine function of the pixel position.
struct Triangle {
    std::array<Corner, 3> corners; // by rising y
    std::array<double, 3> perX{}, perY{};
    double top = 0, bottom = 0;
    bool empty = true;
};

Triangle triangleOf(const record::GradientVertex& a, const record::GradientVertex& b,
                    const record::GradientVertex& c, const QTransform& toTarget)
{
    Triangle t;
    const auto corner = [&](const record::GradientVertex& v) {
        return Corner{toTarget.map(v.at),
                      {double(qRed(v.colour)), double(qGreen(v.colour)), double(qBlue(v.colour))}};
    };
    t.corners = {corner(a), corner(b), corner(c)};
    std::sort(t.corners.begin(), t.corners.end(),
              [](const Corner& p, const Corner& q) { return p.at.y() < q.at.y(); });
    const QPointF u = t.corners[1].at - t.corners[0].at;
    const QPointF v = t.corners[2].at - t.corners[0].at;
    const double area = u.x() * v.y() - u.y() * v.x();
    if (!std::isfinite(area) || std::abs(area) < 1e-9) return t;
    for (size_t i = 0; i < 3; ++i) {
        const double du = t.corners[1].rgb[i] - t.corners[0].rgb[i];
        const double dv = t.corners[2].rgb[i] - t.corners[0].rgb[i];
        t.perX[i] = (du * v.y() - dv * u.y()) / area;
        t.perY[i] = (dv * u.x() - du * v.x()) / area;
    }
    t.top = t.corners[0].at.y();
    t.bottom = t.corners[2].at.y();
    t.empty = false;
    return t;
}

// Where an edge crosses the horizontal line at y; the edge spans y.
double crossing(const QPointF& from, const QPointF& to, double y)
{
    return from.x() + (to.x() - from.x()) * (y - from.y()) / (to.y() - from.y());
}

// The first pixel whose centre is at or past a position, kept within [low, high]; a position
// that is not a number gives low.
int firstCentreFrom(double at, int low, int high)
{
    const double pixel = std::ceil(at - 0.5);
    return pixel > low ? int(std::min(pixel, double(high))) : low;
}

// Channels in fixed point with twelve bits of fraction, red, green and blue each in a field of
// 21 bits of one number.
constexpr int kFraction = 12;
constexpr std::array<int, 3> kFieldShift = {42, 21, 0};

// A channel value, 0 to 255, in fixed point and rounded: its integer part is the channel. A value
// that is not a number gives 0.
qint64 fixedPoint(double value)
{
    const double channel = value > 0 ? std::min(value, 255.0) : 0.0;
    return qint64(channel * (1 << kFraction)) + (1 << (kFraction - 1));
}

// Shades the triangle's pixels that fall in the band: those whose centres lie inside, the left
// and top edges counting in and the right and bottom ones out, so that triangles sharing an edge
// neither overlap nor leave a gap.
void shade(QImage& band, QPoint bandAt, const Triangle& t)
{
    const int bandEnd = bandAt.y() + band.height();
    const int firstRow = firstCentreFrom(t.top, bandAt.y(), bandEnd);
    const int endRow = firstCentreFrom(t.bottom, bandAt.y(), bandEnd);
    const Corner& origin = t.corners[0];
    for (int row = firstRow; row < endRow; ++row) {
        const double y = row + 0.5;
        const double across = crossing(t.corners[0].at, t.corners[2].at, y);
        const double side = y < t.corners[1].at.y() ? crossing(t.corners[0].at, t.corners[1].at, y)
                                                    : crossing(t.corners[1].at, t.corners[2].at, y);
        const double left = std::min(across, side), right = std::max(across, side);
        const int first = firstCentreFrom(left, bandAt.x(), bandAt.x() + band.width());
        const int end = firstCentreFrom(right, bandAt.x(), bandAt.x() + band.width());
        if (first >= end) continue;
        auto* line = reinterpret_cast<QRgb*>(band.scanLine(row - bandAt.y())) - bandAt.x();
        // The channels along the row in fixed point, packed in one number: each runs from its
        // value at the first pixel to that at the last, both held to the range, and a step that
        // rounds towards zero keeps every pixel between them, so no field spills into the next.
        const int last = end - 1 - first;
        qint64 at = 0, step = 0;
        for (size_t i = 0; i < 3; ++i) {
            const double start =
                origin.rgb[i] + t.perX[i] * (first + 0.5 - origin.at.x()) + t.perY[i] * (y - origin.at.y());
            const qint64 from = fixedPoint(start);
            const qint64 perPixel = last ? (fixedPoint(start + t.perX[i] * last) - from) / last : 0;
            at += from << kFieldShift[i];
            step += perPixel * (qint64(1) << kFieldShift[i]);
        }
        for (int x = first; x < end; ++x, at += step)
            line[x] = 0xFF000000u | quint32(at >> (kFieldShift[0] + kFraction) & 0xFF) << 16 |
                      quint32(at >> (kFieldShift[1] + kFraction) & 0xFF) << 8 |
                      quint32(at >> (kFieldShift[2] + kFraction) & 0xFF);
    }
}

void drawTriangles(QPainter& painter, const record::Gradient& g, const QTransform& toTarget,
                   const QRectF& target)
{
    std::vector<Triangle> triangles;
    QRectF bounds;
    for (const auto& piece : g.pieces) {
        const Triangle t = triangleOf(g.vertices[size_t(piece[0])], g.vertices[size_t(piece[1])],
                                      g.vertices[size_t(piece[2])], toTarget);
        if (t.empty) continue;
        const QRectF box = QPolygonF({t.corners[0].at, t.corners[1].at, t.corners[2].at}).boundingRect();
        if (!box.intersects(target)) continue;
        bounds |= box;
        triangles.push_back(t);
    }
    const QRect area = bounds.intersected(target).toAlignedRect();
    if (area.isEmpty()) return;
    std::sort(triangles.begin(), triangles.end(),
              [](const Triangle& a, const Triangle& b) { return a.top < b.top; });
    painter.setTransform(QTransform());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QImage band(area.width(), std::min(area.height(), kBandRows), QImage::Format_ARGB32_Premultiplied);
    // Triangles by their top; those reaching into the band are shaded, those above it let go.
    size_t next = 0;
    std::vector<const Triangle*> reaching;
    for (int top = area.top(); top <= area.bottom(); top += band.height()) {
        const QPoint bandAt(area.left(), top);
        const int end = top + band.height();
        for (; next < triangles.size() && triangles[next].top < end; ++next)
            reaching.push_back(&triangles[next]);
        band.fill(Qt::transparent);
        for (const Triangle* t : reaching)
            shade(band, bandAt, *t);
        painter.drawImage(bandAt, band);
        std::erase_if(reaching, [&](const Triangle* t) { return t->bottom <= end; });
    }
}

} // namespace

void drawGradient(QPainter& painter, const record::Gradient& g, const QTransform& toTarget,
                  const QRectF& target)
{
    if (g.mode == 2) {
        drawTriangles(painter, g, toTarget, target);
        return;
    }
    painter.setTransform(toTarget);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const auto& piece : g.pieces) {
        const record::GradientVertex& a = g.vertices[size_t(piece[0])];
        const record::GradientVertex& b = g.vertices[size_t(piece[1])];
        const QRectF box = QRectF(a.at, b.at).normalized();
        QLinearGradient ramp(a.at, g.mode == 0 ? QPointF(b.at.x(), a.at.y()) : QPointF(a.at.x(), b.at.y()));
        ramp.setColorAt(0, QColor(a.colour));
        ramp.setColorAt(1, QColor(b.colour));
        painter.fillRect(box, ramp);
    }
}

} // namespace metafile
