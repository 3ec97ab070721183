#pragma once

#include "platform/app/form.h"

// The desktop: the shell's main window, borderless, always on top, over the whole screen.
class TForm1 : public TForm {
public:
    TForm1();
};

extern TForm1* Form1;
