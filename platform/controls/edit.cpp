/*
 * Places a plain line edit at the bounds it is given.
 */
#include "platform/controls/edit.h"

TEdit::TEdit(QWidget* parent, const QRect& bounds) : QLineEdit(parent)
{
    setGeometry(bounds);
}
