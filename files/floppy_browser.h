#pragma once

#include "platform/app/form.h"

class TButton;
class TDriveComboBox;
class TFileListBox;
class TImage;

// The floppy browser: shows the plain files a chosen drive holds, and opens nothing.
class TForm3 : public TForm {
public:
    TForm3();

    TImage* Image1; // header
    TButton* Button1;
    TFileListBox* c2;
    TDriveComboBox* c1;

protected:
    void FormCreate() override;

private:
    void Button1Click();
    void c1Change();
    void c1Click();
};

extern TForm3* Form3;
