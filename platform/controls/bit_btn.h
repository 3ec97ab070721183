#pragma once

#include "platform/controls/button.h"

// A push button that may show a glyph left of its caption, and whose caption may take a font of
// its own (setFont). Otherwise it is pressed as a TButton is.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;

    // A glyph from one of the program's own bitmaps holding `images` images side by side: the
    // normal one, then the one shown while disabled (made grey from the normal one when the
    // bitmap holds only that). The bitmap's bottom-left pixel colour is transparent.
    void setGlyph(const QString& resourcePath, int images);
};
