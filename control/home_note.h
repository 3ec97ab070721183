#pragma once

#include "platform/app/form.h"

// The home note: the one note the shell keeps, in c:\\orvik\\md.kk.
class TForm4 : public TForm {
public:
    TForm4();
};

extern TForm4* Form4;
