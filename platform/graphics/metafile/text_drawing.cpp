#include "platform/graphics/metafile/canvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <cmath>

namespace metafile {

namespace {

// Height of the default font (a height of zero), in pixels of the picture at its natural size.
constexpr double kDefaultFontPixels = 16;
// Fonts are laid out at this size and scaled, so any logical size keeps its precision.
constexpr int kLayoutPixels = 64;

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
    }
    emLogical = fontEm_;
    if (spec.height == 0) {
        const double devicePerPixel = dc_.setup().unitsPerMm.height() * kMmPerInch / kPixelsPerInch;
        const double deviceY = std::hypot(dc_.logicalToDevice().m12(), dc_.logicalToDevice().m22());
        emLogical = kDefaultFontPixels * devicePerPixel / std::max(deviceY, 1e-9);
    }
    return font_;
}

double Canvas::text(const record::Text& text, QPointF origin)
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
    if (!drawable(QRectF(at, QSizeF(0, 0))
                      .adjusted(-targetEm * (text.text.size() + 1), -targetEm * 2,
                                targetEm * (text.text.size() + 1), targetEm * 2)))
        return 0;
    const QTransform glyphs = QTransform::fromScale(layoutScale, layoutScale) *
                              QTransform().rotate(-s.font.escapement / 10.0) * linear *
                              QTransform::fromTranslate(at.x(), at.y());

    const QFontMetricsF metrics(font);
    const double extra = s.charExtra / layoutScale;
    double width = 0;
    if (text.advances.empty()) {
        width = metrics.horizontalAdvance(text.text) + extra * text.text.size();
    } else {
        for (const QPointF& advance : text.advances)
            width += advance.x() / layoutScale;
    }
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
    if (text.advances.empty() && extra == 0) {
        painter_.drawText(QPointF(x, baseline), text.text);
    } else {
        qsizetype i = 0;
        for (qsizetype c = 0; c < text.text.size(); ++i) {
            const qsizetype length = text.text[c].isHighSurrogate() && c + 1 < text.text.size() ? 2 : 1;
            const QString glyph = text.text.mid(c, length);
            painter_.drawText(QPointF(x, baseline), glyph);
            x += size_t(i) < text.advances.size() ? text.advances[size_t(i)].x() / layoutScale
                                                  : metrics.horizontalAdvance(glyph) + extra;
            c += length;
        }
    }
    painter_.restore();
    return width * layoutScale;
}

} // namespace metafile
