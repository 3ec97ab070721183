/*
 * Checks that the clock's text keeps each locale's hour style, separators and day marker.
 */
#include "platform/system/clock_format.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

TEST(ClockFormat, LongTimeReducedToHoursMinutesSecondsAndMarker)
{
    struct Case {
        const char* locale;
        const char* shown; // for 14:05:09
    };
    const Case cases[] = {
        {"es_ES", "14:05:09"},
        {"en_US", "2:05:09 PM"},
        {"de_DE", "14:05:09"},
        {"fi_FI", "14.05.09"},
        {"ko_KR", "오후 2:05:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // A failure also prints the locale's own long format, from which the wrong text can be
        // understood.
        EXPECT_EQ(clockText(QTime(14, 5, 9), QLocale(QString::fromLatin1(c.locale))), QString::fromUtf8(c.shown))
            << QLocale(QString::fromLatin1(c.locale)).timeFormat(QLocale::LongFormat).toStdString();
    }
    // A morning hour: 9 gets no leading zero, minutes and seconds keep theirs.
    EXPECT_EQ(clockText(QTime(9, 0, 0), QLocale("en_US")), "9:00:00 AM");
}
