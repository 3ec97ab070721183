#pragma once

#include "platform/app/form.h"

// The text editor.
class TForm7 : public TForm {
public:
    TForm7();
};

extern TForm7* Form7;
