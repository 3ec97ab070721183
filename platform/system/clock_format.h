#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The locale's long time format reduced to what the clock shows: the hour as the locale writes
// it, minutes and seconds with two digits, the locale's time separator, and the morning or afternoon
// marker where a 12-hour clock puts it. "H:mm:ss (t)" gives "H:mm:ss", "h:mm:ss AP t" gives
// "h:mm:ss AP".
QString clockFormat(const QLocale& locale);

// The time as the clock shows it.
QString clockText(const QTime& time, const QLocale& locale);
