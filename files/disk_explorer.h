#pragma once

#include "platform/app/form.h"

// The disk explorer: browses drives and folders, previews a file and hands it on.
class TForm10 : public TForm {
public:
    TForm10();
};

extern TForm10* Form10;
