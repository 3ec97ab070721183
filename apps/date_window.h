#pragma once

#include "platform/app/form.h"

class TMonthCalendar;

// The date window: a month calendar that opens on 10 May 2002 and keeps the day last selected.
class TForm9 : public TForm {
public:
    TForm9();

    TMonthCalendar* MonthCalendar1;
};

extern TForm9* Form9;
