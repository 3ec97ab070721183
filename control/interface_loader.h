#pragma once

#include "platform/app/form.h"

class TStaticText;

// The alternative interface loader: a notice shown while the other interface takes the screen.
// Its opening minimises the desktop and starts that program, once per opening; its closing brings
// the desktop back over the whole screen.
class TForm11 : public TForm {
public:
    TForm11();

    TStaticText* StaticText1;

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern TForm11* Form11;
