/*
 * Fills a small dialog with one calendar, whose 154-row height runs two rows past the 152-row
 * client area and is cut off there.
 */
#include "apps/date_window.h"

#include "platform/controls/month_calendar.h"
#include "platform/graphics/colour.h"

TForm9* Form9 = nullptr;

TForm9::TForm9()
    : TForm({.caption = "Fecha del Zidador",
             .border = BorderStyle::Dialog,
             .place = {488, 151},
             .clientSize = {197, 152},
             .colour = clBtnFace,
             .icon = ":/art/date_window/icon.ico"})
{
    MonthCalendar1 = new TMonthCalendar(this, {0, 0, 197, 154}, QDate(2002, 5, 10));
}
