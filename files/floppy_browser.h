#pragma once

#include "platform/app/form.h"

// The floppy browser: shows the files a chosen drive holds.
class TForm3 : public TForm {
public:
    TForm3();
};

extern TForm3* Form3;
