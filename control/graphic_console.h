#pragma once

#include "platform/app/form.h"

class TButton;
class TEdit;
class TMemo;

// The graphic console: the user types one command word and presses "&Ejecutar"; each command acts
// on the desktop, the system's panels, another program or window, and reports in the output.
class TForm5 : public TForm {
public:
    TForm5();

    TEdit* Edit1;     // command entry
    TButton* Button1; // "&Ejecutar"
    TMemo* Memo1;     // output
    TEdit* Edit2;     // message entry, over the output while it shows
    TButton* x2;      // "&Aceptar", puts the message on the desktop

protected:
    void FormCreate() override;

private:
    void Button1Click();
    void x2Click();
};

extern TForm5* Form5;
