#include "platform/controls/label.h"

#include <QEvent>
#include <QPainter>

TLabel::TLabel(QWidget* parent, QPoint place, const QString& caption)
    : TLabel(parent, place, caption, Unsized{})
{
    sizeToText();
}

TLabel::TLabel(QWidget* parent, QPoint place, const QString& caption, const QFont& font, const QColor& colour)
    : TLabel(parent, place, caption, Unsized{})
{
    // Measured in its own font alone: the window's font is not looked up for nothing.
    setLabelFont(font, colour);
}

TLabel::TLabel(QWidget* parent, QPoint place, const QString& caption, Unsized)
    : QWidget(parent), caption_(caption)
{
    move(place);
    // The window's colour shows behind the text, so a label covers what lies beneath it.
    setAutoFillBackground(true);
}

void TLabel::setCaption(const QString& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    sizeToText();
    update();
}

void TLabel::setLabelFont(const QFont& font, const QColor& colour)
{
    setFont(font);
    // Only the text colour is the label's own: its background keeps following the window's.
    QPalette own;
    own.setColor(QPalette::WindowText, colour);
    setPalette(own);
    sizeToText();
    update();
}

QColor TLabel::FontColour() const
{
    return palette().color(QPalette::WindowText);
}

bool TLabel::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish) sizeToText();
    return handled;
}

void TLabel::sizeToText()
{
    if (!testAttribute(Qt::WA_WState_Polished)) return;
    const QFontMetrics metrics(font());
    resize(metrics.size(Qt::TextShowMnemonic, caption_).width(), metrics.height());
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(FontColour());
    painter.drawText(rect(), Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, caption_);
}
