#pragma once

#include "platform/app/form.h"

// The graphic console: runs the shell's typed commands.
class TForm5 : public TForm {
public:
    TForm5();
};

extern TForm5* Form5;
