#pragma once

#include "platform/app/form.h"

// The alternative interface loader.
class TForm11 : public TForm {
public:
    TForm11();
};

extern TForm11* Form11;
