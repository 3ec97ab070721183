#pragma once

#include "platform/app/form.h"

// The Program Center: finds programs in folders and starts them.
class TForm14 : public TForm {
public:
    TForm14();
};

extern TForm14* Form14;
