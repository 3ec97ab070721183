#pragma once

#include <QDate>
#include <QDateEdit>

// A date field in the locale's short date format, edited one field at a time: Up and Down change
// the field, Left and Right move between fields, digits type into the field; no free text. Its
// calendar drops down below it, aligned to its left edge, from the arrow, F4 or Alt+Down. Tab
// leaves the control, as for any other.
class TDateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    TDateTimePicker(QWidget* parent, const QRect& bounds, QDate date);

    QDate Date() const { return date(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void dropDown();
    void followLocale();
};
