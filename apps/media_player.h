#pragma once

#include "platform/app/form.h"

// The media player.
class TForm8 : public TForm {
public:
    TForm8();
};

extern TForm8* Form8;
