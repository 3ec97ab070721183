#pragma once

#include <QString>

// Glyph indices a metafile gives instead of characters name glyphs of the writer's font. Where that
// font is known to keep the standard TrueType glyph order, an index tells its character again.
namespace metafile {

// Whether the glyphs of a face start with the standard order: the Latin core fonts do.
bool keepsStandardGlyphOrder(const QString& face);

// The character of a glyph in that order; 0 for the missing glyph, an index past the order and the
// one glyph no character names. The two empty control glyphs come back as spaces.
char16_t standardGlyphCharacter(quint32 index);

} // namespace metafile
