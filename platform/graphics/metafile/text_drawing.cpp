#include "platform/graphics/metafile/canvas.h"

#include <QGlyphRun>
#include <cmath>

namespace metafile {

namespace {

// The most a transform stretches any direction: its larger singular value.
double longestStretch(const QTransform& m)
{
    const double sum = m.m11() * m.m11() + m.m12() * m.m12() + m.m21() * m.m21() + m.m22() * m.m22();
    const double det = m.m11() * m.m22() - m.m12() * m.m21();
    return std::sqrt((sum + std::sqrt(std::max(sum * sum - 4 * det * det, 0.0))) / 2);
}

} // namespace

double Canvas::text(const record::Text& text, QPointF origin, TextJustification& justification)
{
    const DcState& s = dc_.state();
    const QTransform toTarget = logicalToTarget();
    const std::optional<TextLayout::Placed> placed = layout_.place(text, origin, toTarget, justification);
    if (!placed) return 0;
    // Glyphs may reach past their cell, by less than an em.
    const QRectF cell = placed->cell;
    if (!drawable(placed->layoutTo.mapRect(
            cell.adjusted(-cell.height(), -cell.height(), cell.height(), cell.height()))))
        return placed->advance;
    applyClip();
    const TextLayout::Laid& laid = placed->laid;
    const QFont& font = layout_.font();
    QPointF at = placed->start;

    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.save();
    if (text.box) {
        painter_.setTransform(toTarget);
        if (text.options & record::kTextOpaque) painter_.fillRect(*text.box, QColor(s.bkColour));
        if (text.options & record::kTextClipped) painter_.setClipRect(*text.box, Qt::IntersectClip);
    }
    painter_.setTransform(placed->layoutTo);
    if (s.bkMode == kBkOpaque && !(text.options & record::kTextOpaque))
        painter_.fillRect(cell, QColor(s.bkColour));
    painter_.setFont(font);
    painter_.setPen(QColor(s.textColour));
    // Qt keeps glyphs in its cache by their area: one stretched far one way and squeezed the other
    // passes as small and then overflows the rasteriser. Glyphs larger than the layout size in any
    // direction are filled as outlines, as Qt does with large text of even proportions.
    if (longestStretch(painter_.transform()) > 1) {
        painter_.fillPath(outlines(laid, at, font), QColor(s.textColour));
    } else if (!text.glyphs.empty()) {
        drawGlyphs(laid, at, font);
    } else if (text.advances.empty() && s.charExtra == 0 && justification.breaks == 0) {
        painter_.drawText(at, text.text);
    } else {
        for (qsizetype i = 0; i < laid.pieces.size(); ++i) {
            painter_.drawText(at, laid.pieces[i]);
            at.rx() += laid.advances[size_t(i)];
        }
    }
    painter_.restore();
    return placed->advance;
}

void Canvas::drawGlyphs(const TextLayout::Laid& laid, QPointF at, const QFont& font)
{
    // The raw font knows no stretch: the run is drawn narrower or wider instead.
    const double stretch = font.stretch() > 0 ? font.stretch() / 100.0 : 1.0;
    QList<QPointF> positions;
    positions.reserve(laid.glyphs.size());
    double x = at.x();
    for (const double advance : laid.advances) {
        positions.append(QPointF(x / stretch, at.y()));
        x += advance;
    }
    QGlyphRun run;
    run.setRawFont(layout_.rawFont());
    run.setGlyphIndexes(laid.glyphs);
    run.setPositions(positions);
    run.setUnderline(font.underline());
    run.setStrikeOut(font.strikeOut());
    painter_.setTransform(QTransform::fromScale(stretch, 1) * painter_.transform());
    painter_.drawGlyphRun(QPointF(0, 0), run);
}

QPainterPath Canvas::outlines(const TextLayout::Laid& laid, QPointF at, const QFont& font)
{
    // The raw font knows no stretch: its outlines are widened or narrowed instead.
    const QTransform stretch = QTransform::fromScale(font.stretch() > 0 ? font.stretch() / 100.0 : 1.0, 1);
    QPainterPath path;
    double x = at.x();
    for (size_t i = 0; i < laid.advances.size(); ++i) {
        if (laid.glyphs.isEmpty())
            path.addText(QPointF(x, at.y()), font, laid.pieces[qsizetype(i)]);
        else
            path.addPath(
                stretch.map(layout_.rawFont().pathForGlyph(laid.glyphs[qsizetype(i)])).translated(x, at.y()));
        x += laid.advances[i];
    }
    return path;
}

} // namespace metafile
