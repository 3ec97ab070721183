#pragma once

#include <QWidget>

// A line of text on its window's colour, sized to its text; "&" underlines the next character
// and "&&" shows one ampersand. It is measured once it is first shown: finding its font costs
// the start-up a millisecond or more, for labels of windows that may never show.
class TLabel : public QWidget {
    Q_OBJECT
public:
    TLabel(QWidget* parent, QPoint place, const QString& caption);
    // A label with a font of its own, sized to its text in that font alone.
    TLabel(QWidget* parent, QPoint place, const QString& caption, const QFont& font, const QColor& colour);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The font and its colour.
    void setLabelFont(const QFont& font, const QColor& colour);
    QColor FontColour() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Unsized {};
    TLabel(QWidget* parent, QPoint place, const QString& caption, Unsized);
    void sizeToText();

    QString caption_;
};
