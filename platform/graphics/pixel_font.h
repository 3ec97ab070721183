#pragma once

#include <QFont>

struct FontStyle {
    bool bold = false;
    bool italic = false;
};

// A font as the windows are designed with it: a family, a height in pixels and its style.
inline QFont pixelFont(const QString& family, int pixels, FontStyle style = {})
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}
