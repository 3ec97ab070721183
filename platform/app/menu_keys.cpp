/*
 * Watches the application's events and answers Shift+F10 with a keyboard context-menu request sent
 * straight to the focused widget; the key press itself is swallowed.
 */
#include "platform/app/menu_keys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

MenuKeys::MenuKeys(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focused = QApplication::focusWidget();
    // With no focused widget the last comparison holds, so focused is not dereferenced while null.
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier || watched != focused)
        return false;
    // Where the menu key puts its request: the middle of the focused control.
    const QPoint middle = focused->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, focused->mapToGlobal(middle));
    QApplication::sendEvent(focused, &request);
    return true;
}
