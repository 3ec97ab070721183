#pragma once

#include "platform/app/form.h"

class TImage;

// The quick bar: the shell's compact mode, a tool window with a row of nine icons, each opening
// one of the shell's functions. Its right-click menu is the desktop's own.
class TForm16 : public TForm {
public:
    TForm16();

    TImage* Image1; // disk explorer
    TImage* Image2; // shutdown dialog
    TImage* Image3; // text editor
    TImage* Image4; // text console program
    TImage* Image5; // desktop background
    TImage* Image6; // graphic console
    TImage* Image7; // media player
    TImage* Image8; // image viewer
    TImage* Image9; // open-with chooser

private:
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
};

extern TForm16* Form16;
