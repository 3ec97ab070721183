#pragma once

#include "platform/app/form.h"

class TButton;
class TListBox;

// The shutdown dialog: turns the computer off, restarts it, or ends the shell, as chosen in its
// list; it also opens the text and graphic consoles and the disk explorer.
class TForm6 : public TForm {
public:
    TForm6();

    TButton* Button1; // "&Aceptar"
    TButton* Button2; // "&Cancelar"
    TListBox* x1;     // the choice list
    TButton* Button3; // "Consola T"
    TButton* Button4; // "Consola G"
    TButton* Button5; // "Explorerador"

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
};

extern TForm6* Form6;
