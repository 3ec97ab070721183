#include "platform/controls/memo.h"

#include <QVBoxLayout>

TMemo::TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines) : QWidget(parent)
{
    setGeometry(bounds);
    setLines(lines);
}

QPlainTextEdit* TMemo::editor()
{
    if (editor_) return editor_;
    editor_ = new QPlainTextEdit(this);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyLook();
    editor_->setPlainText(text_);
    text_.clear();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    // The focus given to the memo before it was built goes to the view.
    setFocusProxy(editor_);
    if (window()->focusWidget() == this) editor_->setFocus();
    // Built while the window shows, so not shown along with the others.
    if (isVisible()) editor_->show();
    return editor_;
}

void TMemo::showEvent(QShowEvent* event)
{
    editor();
    QWidget::showEvent(event);
}

void TMemo::setLines(const QStringList& lines)
{
    if (editor_)
        editor_->setPlainText(lines.join(u'\n'));
    else
        text_ = lines.join(u'\n');
}

void TMemo::setLook(const QColor& colour, const QFont& font, const QColor& fontColour)
{
    look_ = Look{colour, font, fontColour};
    if (editor_) applyLook();
}

void TMemo::applyLook()
{
    if (!look_) return;
    QPalette own;
    own.setColor(QPalette::Base, look_->colour);
    own.setColor(QPalette::Text, look_->fontColour);
    editor_->setPalette(own);
    editor_->setFont(look_->font);
}
