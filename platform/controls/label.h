#pragma once

#include <QWidget>

// A line of text on its window's colour, sized to its text; "&" underlines the next character
// and "&&" shows one ampersand.
class TLabel : public QWidget {
    Q_OBJECT
public:
    TLabel(QWidget* parent, QPoint place, const QString& caption);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The font and its colour.
    void setLabelFont(const QFont& font, const QColor& colour);
    QColor FontColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sizeToText();

    QString caption_;
};
