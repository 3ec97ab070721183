#include "platform/graphics/metafile/canvas.h"
#include "platform/graphics/metafile/glyph_order.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QtEndian>
#include <cmath>

namespace metafile {

namespace {

// Height of the default font (a height of zero), in pixels of the picture at its natural size.
constexpr double kDefaultFontPixels = 16;
// Fonts are laid out at this size and scaled, so any logical size keeps its precision.
constexpr int kLayoutPixels = 64;

// The most a transform stretches any direction: its larger singular value.
double longestStretch(const QTransform& m)
{
    const double sum = m.m11() * m.m11() + m.m12() * m.m12() + m.m21() * m.m21() + m.m22() * m.m22();
    const double det = m.m11() * m.m22() - m.m12() * m.m21();
    return std::sqrt((sum + std::sqrt(std::max(sum * sum - 4 * det * det, 0.0))) / 2);
}

bool sameFont(const FontSpec& a, const FontSpec& b)
{
    return a.height == b.height && a.width == b.width && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.face == b.face;
}

struct FontShape {
    double cellPerEm;    // ascent plus descent, in ems
    double averagePerEm; // average character width, in ems
};

// Measured once per face and style: they turn cell heights into character heights and widths
// into stretches. Kept per thread, as pictures are also drawn away from the user-interface thread.
FontShape shapeOf(const QFont& font)
{
    thread_local QHash<QString, FontShape> known;
    const QString key = font.key();
    if (const auto it = known.constFind(key); it != known.cend()) return *it;
    const QFontMetricsF metrics(font);
    const double em = font.pixelSize();
    const FontShape shape{(metrics.ascent() + metrics.descent()) / em, metrics.averageCharWidth() / em};
    known.insert(key, shape);
    return shape;
}

QFont baseFont(const FontSpec& spec)
{
    QFont font;
    if (!spec.face.isEmpty()) font.setFamily(spec.face);
    font.setPixelSize(kLayoutPixels);
    font.setWeight(QFont::Weight(std::clamp(spec.weight == 0 ? 400 : spec.weight, 100, 900)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    font.setKerning(false);
    return font;
}

quint32 glyphCount(const QRawFont& font)
{
    const QByteArray maxp = font.fontTable("maxp");
    return maxp.size() >= 6 ? qFromBigEndian<quint16>(maxp.constData() + 4) : 0;
}

// Break characters take the justification's extra; GDI's fonts break at the space.
bool isBreak(QStringView piece)
{
    return piece == u" ";
}

} // namespace

const QFont& Canvas::fontFor(const FontSpec& spec, double& emLogical)
{
    if (!fontValid_ || !sameFont(spec, fontSpec_)) {
        font_ = baseFont(spec);
        const FontShape shape = shapeOf(font_);
        fontEm_ = spec.height < 0 ? -spec.height : spec.height / shape.cellPerEm;
        if (spec.width != 0 && spec.height != 0 && shape.averagePerEm > 0)
            font_.setStretch(std::clamp(
                int(std::lround(100 * std::abs(spec.width) / (fontEm_ * shape.averagePerEm))), 1, 4000));
        fontSpec_ = spec;
        fontValid_ = true;
        rawValid_ = false;
    }
    emLogical = fontEm_;
    if (spec.height == 0) {
        const double devicePerPixel = dc_.setup().unitsPerMm.height() * kMmPerInch / kPixelsPerInch;
        const double deviceY = std::hypot(dc_.logicalToDevice().m12(), dc_.logicalToDevice().m22());
        emLogical = kDefaultFontPixels * devicePerPixel / std::max(deviceY, 1e-9);
    }
    return font_;
}

const QRawFont& Canvas::rawFontFor(const QFont& font)
{
    if (!rawValid_) {
        raw_ = QRawFont::fromFont(font);
        const bool sameFace = fontSpec_.face.trimmed().compare(raw_.familyName(), Qt::CaseInsensitive) == 0;
        rawGlyphs_ = sameFace ? glyphCount(raw_) : 0;
        rawValid_ = true;
    }
    return raw_;
}

// Indices name glyphs of the file's font. They hold as they are where that very font is here; a font
// of the standard order gives its characters back, drawn in the font standing in for it; any other
// index shows as the missing glyph.
quint32 Canvas::substituteGlyph(quint32 index) const
{
    if (index < rawGlyphs_) return index;
    const char16_t character = keepsStandardGlyphOrder(fontSpec_.face) ? standardGlyphCharacter(index) : 0;
    if (character == 0) return 0;
    const QChar c(character);
    quint32 glyph = 0;
    int found = 1;
    return raw_.glyphIndexesForChars(&c, 1, &glyph, &found) && found == 1 ? glyph : 0;
}

// Each piece's advance is the file's where it gives one, else the font's with the character extra
// and, at a break, the justification's share.
Canvas::LaidText Canvas::layOut(const record::Text& text, const QFont& font, double layoutScale,
                                TextJustification& justification)
{
    LaidText laid;
    const auto given = [&](size_t i) { return text.advances[i].x() / layoutScale; };
    if (!text.glyphs.empty()) {
        const QRawFont& raw = rawFontFor(font);
        for (const quint32 g : text.glyphs)
            laid.glyphs.append(substituteGlyph(g));
        QList<QPointF> own(laid.glyphs.size());
        raw.advancesForGlyphIndexes(laid.glyphs.constData(), own.data(), int(own.size()));
        for (qsizetype i = 0; i < own.size(); ++i)
            laid.advances.push_back(size_t(i) < text.advances.size() ? given(size_t(i)) : own[i].x());
    } else {
        const QFontMetricsF metrics(font);
        const double extra = dc_.state().charExtra / layoutScale;
        for (qsizetype c = 0; c < text.text.size();) {
            const qsizetype length = text.text[c].isHighSurrogate() && c + 1 < text.text.size() ? 2 : 1;
            laid.pieces.append(text.text.mid(c, length));
            const size_t i = size_t(laid.pieces.size() - 1);
            const bool atBreak = isBreak(laid.pieces.back());
            laid.advances.push_back(i < text.advances.size()
                                        ? given(i)
                                        : metrics.horizontalAdvance(laid.pieces.back()) + extra +
                                              (atBreak ? justification.next() / layoutScale : 0));
            c += length;
        }
    }
    for (const double advance : laid.advances)
        laid.width += advance;
    return laid;
}

double Canvas::text(const record::Text& text, QPointF origin, TextJustification& justification)
{
    const DcState& s = dc_.state();
    double em = 0;
    const QFont& font = fontFor(s.font, em);
    if (em <= 0 || !std::isfinite(em)) return 0;
    applyClip();
    const QTransform toTarget = logicalToTarget();

    // Glyphs stand upright whatever way the mapping turns the y axis; their baseline turns by the
    // escapement and with the world transform.
    QTransform linear(toTarget.m11(), toTarget.m12(), toTarget.m21(), toTarget.m22(), 0, 0);
    if (linear.determinant() < 0) linear = QTransform::fromScale(1, -1) * linear;
    const double layoutScale = em / kLayoutPixels;
    const QPointF at = toTarget.map(origin);
    const double targetEm = em * std::sqrt(std::abs(linear.determinant()));
    const bool byGlyph = !text.glyphs.empty();
    const qsizetype count = byGlyph ? qsizetype(text.glyphs.size()) : text.text.size();
    if (!drawable(
            QRectF(at, QSizeF(0, 0))
                .adjusted(-targetEm * (count + 1), -targetEm * 2, targetEm * (count + 1), targetEm * 2)))
        return 0;
    const QTransform glyphs = QTransform::fromScale(layoutScale, layoutScale) *
                              QTransform().rotate(-s.font.escapement / 10.0) * linear *
                              QTransform::fromTranslate(at.x(), at.y());

    const QFontMetricsF metrics(font);
    const LaidText laid = layOut(text, font, layoutScale, justification);
    const double width = laid.width;
    double x = 0;
    switch (s.textAlign & kAlignHorizontalMask) {
    case kAlignRight:
        x = -width;
        break;
    case kAlignCenter:
        x = -width / 2;
        break;
    default:
        break;
    }
    double baseline = metrics.ascent();
    if ((s.textAlign & kAlignVerticalMask) == kAlignBaseline)
        baseline = 0;
    else if ((s.textAlign & kAlignVerticalMask) == kAlignBottom)
        baseline = -metrics.descent();

    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.save();
    if (text.box) {
        painter_.setTransform(toTarget);
        if (text.options & record::kTextOpaque) painter_.fillRect(*text.box, QColor(s.bkColour));
        if (text.options & record::kTextClipped) painter_.setClipRect(*text.box, Qt::IntersectClip);
    }
    painter_.setTransform(glyphs);
    if (s.bkMode == kBkOpaque && !(text.options & record::kTextOpaque))
        painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()),
                          QColor(s.bkColour));
    painter_.setFont(font);
    painter_.setPen(QColor(s.textColour));
    // Qt keeps glyphs in its cache by their area: one stretched far one way and squeezed the other
    // passes as small and then overflows the rasteriser. Glyphs larger than the layout size in any
    // direction are filled as outlines, as Qt does with large text of even proportions.
    if (longestStretch(painter_.transform()) > 1) {
        painter_.fillPath(outlines(laid, QPointF(x, baseline), font), QColor(s.textColour));
    } else if (byGlyph) {
        drawGlyphs(laid, QPointF(x, baseline), font);
    } else if (text.advances.empty() && s.charExtra == 0 && justification.breaks == 0) {
        painter_.drawText(QPointF(x, baseline), text.text);
    } else {
        for (qsizetype i = 0; i < laid.pieces.size(); ++i) {
            painter_.drawText(QPointF(x, baseline), laid.pieces[i]);
            x += laid.advances[size_t(i)];
        }
    }
    painter_.restore();
    return width * layoutScale;
}

void Canvas::drawGlyphs(const LaidText& laid, QPointF at, const QFont& font)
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
    run.setRawFont(raw_);
    run.setGlyphIndexes(laid.glyphs);
    run.setPositions(positions);
    run.setUnderline(font.underline());
    run.setStrikeOut(font.strikeOut());
    painter_.setTransform(QTransform::fromScale(stretch, 1) * painter_.transform());
    painter_.drawGlyphRun(QPointF(0, 0), run);
}

QPainterPath Canvas::outlines(const LaidText& laid, QPointF at, const QFont& font) const
{
    // The raw font knows no stretch: its outlines are widened or narrowed instead.
    const QTransform stretch = QTransform::fromScale(font.stretch() > 0 ? font.stretch() / 100.0 : 1.0, 1);
    QPainterPath path;
    double x = at.x();
    for (size_t i = 0; i < laid.advances.size(); ++i) {
        if (laid.glyphs.isEmpty())
            path.addText(QPointF(x, at.y()), font, laid.pieces[qsizetype(i)]);
        else
            path.addPath(stretch.map(raw_.pathForGlyph(laid.glyphs[qsizetype(i)])).translated(x, at.y()));
        x += laid.advances[i];
    }
    return path;
}

} // namespace metafile
