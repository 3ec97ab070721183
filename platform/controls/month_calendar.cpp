#include "platform/controls/month_calendar.h"

#include <QLabel>
#include <QPainter>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

// The designed control is 197 pixels wide: seven columns of 28. Day numbers take one pixel less
// than the window's font and the day names two, so every locale's short names fit whole.
constexpr int kDayNumberShrink = 1;
constexpr int kDayNameShrink = 2;
// The control reaches this far below its window, which cuts it off there.
constexpr int kCutOffRows = 2;

class CirclingToday : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        QCalendarWidget::paintCell(painter, rect, date);
        if (date != QDate::currentDate()) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(200, 0, 0), 1.5));
        painter->drawEllipse(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5));
        painter->restore();
    }
};

QFont shrunk(QFont font, int pixels)
{
    font.setPixelSize(std::max(1, font.pixelSize() - pixels));
    return font;
}

} // namespace

TMonthCalendar::TMonthCalendar(QWidget* parent, const QRect& bounds, QDate date)
    : QWidget(parent), date_(date)
{
    setGeometry(bounds);
}

QCalendarWidget* TMonthCalendar::calendar()
{
    if (calendar_) return calendar_;
    calendar_ = new CirclingToday(this);
    calendar_->setFont(shrunk(font(), kDayNumberShrink));
    QTextCharFormat dayNames = calendar_->headerTextFormat();
    dayNames.setFont(shrunk(font(), kDayNameShrink));
    calendar_->setHeaderTextFormat(dayNames);
    calendar_->setSelectionMode(QCalendarWidget::SingleSelection);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setFirstDayOfWeek(locale().firstDayOfWeek());
    calendar_->setSelectedDate(date_);
    auto* today = new QLabel(TodayLine(), this);
    today->setObjectName(QStringLiteral("todayLine"));
    today->setFont(calendar_->font());
    // Kept clear of the rows the window cuts off.
    today->setContentsMargins(2, 0, 2, kCutOffRows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(calendar_, 1);
    layout->addWidget(today);
    // Built while the window shows, so not shown along with the others.
    calendar_->show();
    today->show();
    // The days take the keyboard, as the arrow keys move the selection.
    calendar_->setFocus();
    return calendar_;
}

void TMonthCalendar::showEvent(QShowEvent* event)
{
    calendar();
    QWidget::showEvent(event);
}

QDate TMonthCalendar::Date() const
{
    return calendar_ ? calendar_->selectedDate() : date_;
}

QString TMonthCalendar::TodayLine() const
{
    return tr("Hoy: %1").arg(locale().toString(QDate::currentDate(), QLocale::ShortFormat));
}
