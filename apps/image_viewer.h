#pragma once

#include "platform/app/form.h"

// The image viewer.
class TForm12 : public TForm {
public:
    TForm12();
};

extern TForm12* Form12;
