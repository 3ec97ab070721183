#include "platform/graphics/metafile/text_layout.h"

#include "platform/graphics/metafile/glyph_order.h"

#include <QFontMetricsF>
#include <QHash>
#include <QtEndian>
#include <cmath>

namespace metafile {

namespace {

// Fonts are laid out at this size and scaled, so any logical size keeps its precision.
constexpr int kLayoutPixels = 64;
// Height of the default font (a height of zero), in pixels of the picture at its natural size.
constexpr double kDefaultFontPixels = 16;

double defaultFontEm(const DeviceContext& dc)
{
    const double devicePerPixel = dc.setup().unitsPerMm.height() * kMmPerInch / kPixelsPerInch;
    const double deviceY = std::hypot(dc.logicalToDevice().m12(), dc.logicalToDevice().m22());
    return kDefaultFontPixels * devicePerPixel / std::max(deviceY, 1e-9);
}

// Glyphs stand upright whatever way the mapping turns the y axis; their baseline turns by the
// escapement and with the world transform.
QTransform logicalLayoutTo(const QTransform& logicalTo, int escapement, QPointF reference)
{
    QTransform linear(logicalTo.m11(), logicalTo.m12(), logicalTo.m21(), logicalTo.m22(), 0, 0);
    if (linear.determinant() < 0) linear = QTransform::fromScale(1, -1) * linear;
    const QPointF at = logicalTo.map(reference);
    return QTransform().rotate(-escapement / 10.0) * linear * QTransform::fromTranslate(at.x(), at.y());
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

const QFont& TextLayout::fontFor(const FontSpec& spec, double& emLogical)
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
    emLogical = spec.height == 0 ? defaultFontEm(dc_) : fontEm_;
    return font_;
}

const QRawFont& TextLayout::rawFont()
{
    if (!rawValid_) {
        raw_ = QRawFont::fromFont(font_);
        const bool sameFace = fontSpec_.face.trimmed().compare(raw_.familyName(), Qt::CaseInsensitive) == 0;
        rawGlyphs_ = sameFace ? glyphCount(raw_) : 0;
        rawValid_ = true;
    }
    return raw_;
}

// Indices name glyphs of the file's font. They hold as they are where that very font is here; a font
// of the standard order gives its characters back, drawn in the font standing in for it; any other
// index shows as the missing glyph.
quint32 TextLayout::substituteGlyph(quint32 index) const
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
TextLayout::Laid TextLayout::layOut(const record::Text& text, double layoutScale,
                                    TextJustification& justification)
{
    Laid laid;
    const auto given = [&](size_t i) { return text.advances[i].x() / layoutScale; };
    if (!text.glyphs.empty()) {
        const QRawFont& raw = rawFont();
        for (const quint32 g : text.glyphs)
            laid.glyphs.append(substituteGlyph(g));
        QList<QPointF> own(laid.glyphs.size());
        raw.advancesForGlyphIndexes(laid.glyphs.constData(), own.data(), int(own.size()));
        for (qsizetype i = 0; i < own.size(); ++i)
            laid.advances.push_back(size_t(i) < text.advances.size() ? given(size_t(i)) : own[i].x());
    } else {
        const QFontMetricsF metrics(font_);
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

std::optional<TextLayout::Placed> TextLayout::place(const record::Text& text, QPointF origin,
                                                    const QTransform& logicalTo,
                                                    TextJustification& justification)
{
    const DcState& s = dc_.state();
    double em = 0;
    const QFont& font = fontFor(s.font, em);
    if (em <= 0 || !std::isfinite(em)) return std::nullopt;
    const double layoutScale = em / kLayoutPixels;
    Placed placed;
    placed.layoutTo = QTransform::fromScale(layoutScale, layoutScale) *
                      logicalLayoutTo(logicalTo, s.font.escapement, origin);
    placed.laid = layOut(text, layoutScale, justification);
    const double width = placed.laid.width;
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
    const QFontMetricsF metrics(font);
    double baseline = metrics.ascent();
    if ((s.textAlign & kAlignVerticalMask) == kAlignBaseline)
        baseline = 0;
    else if ((s.textAlign & kAlignVerticalMask) == kAlignBottom)
        baseline = -metrics.descent();
    placed.start = QPointF(x, baseline);
    placed.cell = QRectF(x, baseline - metrics.ascent(), width, metrics.height());
    placed.advance = width * layoutScale;
    return placed;
}

} // namespace metafile
