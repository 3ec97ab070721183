/*
 * Turns key presses into the stored combination, each one that counts replacing the last; HotKey()
 * reads it.
 */
#include "platform/controls/hot_key.h"

#include <QKeyEvent>

THotKey::THotKey(QWidget* parent, const QRect& bounds, QKeyCombination hotKey) : QWidget(parent), hotKey_(hotKey)
{
    setGeometry(bounds);
    setFocusPolicy(Qt::StrongFocus);
}

void THotKey::keyPressEvent(QKeyEvent* event)
{
    // Other flags, such as the keypad's, are masked off, or a plain keypad digit would pass for a
    // modified key.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool modifierOnly = event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control ||
                              event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta;
    if (modifierOnly)
        return;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)
        hotKey_ = QKeyCombination();
    else
        hotKey_ = QKeyCombination(modifiers, Qt::Key(event->key()));
}
