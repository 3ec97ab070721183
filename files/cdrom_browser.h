#pragma once

#include "platform/app/form.h"

// The CD-ROM browser: shows what a chosen drive holds.
class TForm2 : public TForm {
public:
    TForm2();
};

extern TForm2* Form2;
