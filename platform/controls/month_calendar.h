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
    // The calendar view, built at the first showing: building it costs the start-up dearly.
    QCalendarWidget* calendar();
    QString TodayLine() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDate date_;
    QCalendarWidget* calendar_ = nullptr;
};
