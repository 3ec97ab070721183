#pragma once

#include "platform/graphics/metafile/device_context.h"
#include "platform/graphics/metafile/records.h"

#include <QFont>
#include <QRawFont>
#include <QStringList>
#include <optional>

namespace metafile {

// Text laid out as GDI places it, in the fonts here: what each character or glyph advances and the
// cell the text takes around its reference point. Drawing and the frame of a plain WMF share it,
// so that the frame holds the text as it is drawn.
class TextLayout {
public:
    explicit TextLayout(const DeviceContext& dc) : dc_(dc) {}

    // Text split into what is drawn, characters or glyphs, with each one's advance in layout units.
    struct Laid {
        QStringList pieces;
        QList<quint32> glyphs;
        std::vector<double> advances;
        double width = 0;
    };
    // Text placed at its origin, in layout units: x along the baseline, y downwards.
    struct Placed {
        Laid laid;
        QTransform layoutTo; // layout units to where the logical units are mapped to
        QPointF start;       // where the first piece starts, on the baseline
        QRectF cell;         // ascent to descent along the advance: what opaque text fills
        double advance = 0;  // along the baseline, logical units
    };
    // Lays out text in the selected font under the mapping `logicalTo`; break characters take
    // their share of the justification. Nothing for a font without a size.
    std::optional<Placed> place(const record::Text& text, QPointF origin, const QTransform& logicalTo,
                                TextJustification& justification);

    // The font the last text was placed in, and the same for drawing by glyph index.
    const QFont& font() const { return font_; }
    const QRawFont& rawFont();

private:
    const QFont& fontFor(const FontSpec& spec, double& emLogical);
    Laid layOut(const record::Text& text, double layoutScale, TextJustification& justification);
    quint32 substituteGlyph(quint32 index) const;

    const DeviceContext& dc_;
    // The font last made, kept while the selection stays.
    FontSpec fontSpec_;
    QFont font_;
    double fontEm_ = 0;
    bool fontValid_ = false;
    // How many of the raw font's glyphs the file's indices name directly (none unless it is the
    // face the file asks for).
    QRawFont raw_;
    quint32 rawGlyphs_ = 0;
    bool rawValid_ = false;
};

} // namespace metafile
