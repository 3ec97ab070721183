#pragma once

#include <QCalendarWidget>
#include <QDate>

class QLabel;

// A month calendar, one month at a time, single-day selection: today is circled whenever its
// month is on show and named in a today line at the bottom. The first day of the week follows
// the locale; there are no week numbers.
class TMonthCalendar : public QWidget {
    Q_OBJECT
public:
    TMonthCalendar(QWidget* parent, const QRect& bounds, QDate date);

    QDate Date() const;
    QCalendarWidget* calendar() const { return calendar_; }
    QString TodayLine() const;

private:
    QCalendarWidget* calendar_;
    QLabel* today_;
};
