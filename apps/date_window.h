#pragma once

#include "platform/app/form.h"

// The date window: a calendar.
class TForm9 : public TForm {
public:
    TForm9();
};

extern TForm9* Form9;
