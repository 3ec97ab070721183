#pragma once

#include "platform/app/form.h"

class TBitBtn;
class TDriveComboBox;
class TFileListBox;
class TImage;

// The CD-ROM browser: shows what a chosen drive holds, files and folders alike, and opens nothing.
class TForm2 : public TForm {
public:
    TForm2();

    TImage* Image1; // header
    TBitBtn* BitBtn1;
    TDriveComboBox* x5;
    TFileListBox* x6;

private:
    void BitBtn1Click();
    void x5Change();
    void x5Click();
};

extern TForm2* Form2;
