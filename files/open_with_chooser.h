#pragma once

#include "platform/app/form.h"

class TImage;
class TStaticText;

// The open-with chooser: five ways to handle the disk explorer's selected file, read at each
// click: the image viewer, the media player, the text console program, the text editor, or the
// system starting it as a program. It keeps no file name of its own.
class TForm15 : public TForm {
public:
    TForm15();

    TImage* Image1; // image viewer
    TImage* Image2; // media player
    TImage* Image4; // text console program
    TImage* Image3; // text editor
    TImage* Image5; // started as a program
    TStaticText* StaticText1;
    TStaticText* StaticText2;
    TStaticText* StaticText3;
    TStaticText* StaticText4;
    TStaticText* StaticText5;
    TStaticText* StaticText6;

private:
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
};

extern TForm15* Form15;
