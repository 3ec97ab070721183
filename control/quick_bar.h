#pragma once

#include "platform/app/form.h"

// The quick bar: the shell's compact mode, a row of icons.
class TForm16 : public TForm {
public:
    TForm16();
};

extern TForm16* Form16;
