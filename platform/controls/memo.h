#pragma once

#include <QPlainTextEdit>

// A text area of lines: it wraps long lines at its right edge and scrolls vertically only.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines);

    void setLines(const QStringList& lines);
    void Clear() { clear(); }
    // Its own colour and font, with the font's colour.
    void setLook(const QColor& colour, const QFont& font, const QColor& fontColour);
};
