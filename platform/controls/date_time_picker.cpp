/*
 * Adapts QDateEdit's keyboard handling and display format. Key presses are sorted first into
 * opening the calendar, moving between fields and leaving the control; the rest go to QDateEdit.
 * The format is set at construction and again when the locale changes.
 */
#include "platform/controls/date_time_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>

TDateTimePicker::TDateTimePicker(QWidget* parent, const QRect& bounds, QDate date) : QDateEdit(parent)
{
    setGeometry(bounds);
    setCalendarPopup(true);
    followLocale();
    setDate(date);
}

void TDateTimePicker::followLocale()
{
    setDisplayFormat(locale().dateFormat(QLocale::ShortFormat));
}

void TDateTimePicker::dropDown()
{
    // The calendar opens only from a press on the arrow, so the keys press it there.
    QStyleOptionComboBox option;
    // The style is asked where an editable combo box of this size has its arrow, and the press is
    // aimed at its middle.
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    if (event->key() == Qt::Key_F4 || altDown) {
        dropDown();
        return;
    }
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) &&
        event->modifiers() == Qt::NoModifier) {
        // Moving past either end keeps the current field: with three fields, Right on index 2
        // gives 3, which is refused. The field is selected again either way.
        const int to = currentSectionIndex() + (event->key() == Qt::Key_Right ? 1 : -1);
        if (to >= 0 && to < sectionCount()) setCurrentSectionIndex(to);
        setSelectedSection(currentSection());
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Tab moves the focus on, not to the next field.
        const bool back = event->key() == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier;
        // The call names QWidget's version because QDateTimeEdit's override would step through the
        // fields first.
        QWidget::focusNextPrevChild(!back);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void TDateTimePicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) followLocale();
    QDateEdit::changeEvent(event);
}
