#include "platform/controls/button.h"

#include "platform/app/guard.h"

#include <QKeyEvent>
#include <QShortcutEvent>

TButton::TButton(QWidget* parent, const QRect& bounds, const QString& caption) : QPushButton(caption, parent)
{
    setGeometry(bounds);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) guarded(OnClick);
    });
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // A focused button takes Enter as a press, though it is no default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool TButton::event(QEvent* event)
{
    // The accelerator presses the button at once and leaves the focus where it is.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}
