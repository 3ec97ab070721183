#pragma once

#include "platform/controls/label.h"

// A line of text sized to its caption, with a colour of its own behind it; clNone (invalid)
// paints nothing behind the text.
class TStaticText : public TLabel {
    Q_OBJECT
public:
    TStaticText(QWidget* parent, QPoint place, const QString& caption, const QFont& font,
                const QColor& fontColour, const QColor& colour);

    QColor Color() const { return colour_; }

private:
    QColor colour_;
};
