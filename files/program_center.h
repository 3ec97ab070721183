#pragma once

#include "platform/app/form.h"

class TBitBtn;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TImage;
class TLabel;
class TPageControl;
class TTabSheet;

// The Program Center: the second page picks a drive and a folder, the first lists that folder's
// files and starts the selected one. Started programs inherit the folder chosen last.
class TForm14 : public TForm {
public:
    TForm14();

    TImage* Image3; // icon
    TLabel* Label1;
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TFileListBox* x1;
    TBitBtn* BitBtn1;
    TTabSheet* TabSheet2;
    TDirectoryListBox* x2;
    TDriveComboBox* x3;

protected:
    void FormCreate() override;

private:
    void x2Change();
    void x2Click();
    void x3Change();
    void x3Click();
    void BitBtn1Click();
};

extern TForm14* Form14;
