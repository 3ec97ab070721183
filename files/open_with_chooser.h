#pragma once

#include "platform/app/form.h"

// The open-with chooser: hands the disk explorer's file to a viewer, the editor, the player or the system.
class TForm15 : public TForm {
public:
    TForm15();
};

extern TForm15* Form15;
