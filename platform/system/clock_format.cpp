/*
 * Builds the clock's format from two formats of the locale: the long one gives the hour field and
 * the marker's side, the short one the separator.
 */
#include "platform/system/clock_format.h"

#include <QRegularExpression>

QString clockFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    const qsizetype hourAt = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hourAt < 0)
        return QStringLiteral("HH:mm:ss");
    qsizetype hourEnd = hourAt;
    // The run of one letter is the hour field, so "h" and "HH" are both kept.
    while (hourEnd < format.size() && format[hourEnd] == format[hourAt])
        ++hourEnd;
    const QString hour = format.mid(hourAt, hourEnd - hourAt);

    // The separator as the short format writes it: some long formats name the units instead.
    const QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
    // "h:mm" gives an hour end of 1, a minute at 2 and the separator ":". Without an hour letter
    // the end is -1 + 1 = 0, and the colon is used.
    const qsizetype shortHourEnd = shortFormat.lastIndexOf(QRegularExpression(QStringLiteral("[hH]"))) + 1;
    const qsizetype minuteAt = shortFormat.indexOf(u'm', shortHourEnd);
    QString separator = shortHourEnd > 0 && minuteAt > shortHourEnd
                            ? shortFormat.mid(shortHourEnd, minuteAt - shortHourEnd)
                            : QStringLiteral(":");
    separator.remove(u'\'');

    QString clock = hour + separator + QStringLiteral("mm") + separator + QStringLiteral("ss");
    // Only the marker's side is taken from the locale.
    const qsizetype marker = format.indexOf(QRegularExpression(QStringLiteral("[aA][pP]?")));
    if (marker >= 0)
        clock = marker < hourAt ? QStringLiteral("AP ") + clock : clock + QStringLiteral(" AP");
    return clock;
}

QString clockText(const QTime& time, const QLocale& locale) { return locale.toString(time, clockFormat(locale)); }
