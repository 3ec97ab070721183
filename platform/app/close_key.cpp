#include "platform/app/close_key.h"

#include <QKeyEvent>
#include <QWidget>

CloseKey::CloseKey(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
}

bool CloseKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F4 || key->modifiers() != Qt::AltModifier) return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    // An open menu takes the keys for itself.
    if (window->windowType() == Qt::Popup) return false;
    // Refused by a window that a modal showing disabled, as the close box is.
    window->close();
    return true;
}
