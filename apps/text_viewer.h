#pragma once

#include "platform/app/form.h"

// The text viewer.
class TForm13 : public TForm {
public:
    TForm13();
};

extern TForm13* Form13;
