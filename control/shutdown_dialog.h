#pragma once

#include "platform/app/form.h"

// The shutdown dialog: turns the computer off, restarts it, or ends the shell.
class TForm6 : public TForm {
public:
    TForm6();
};

extern TForm6* Form6;
