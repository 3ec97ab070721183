#include "files/floppy_browser.h"

#include "platform/controls/button.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/graphics/colour.h"

TForm3* Form3 = nullptr;

TForm3::TForm3()
    : TForm({.caption = "Form3",
             .border = BorderStyle::None,
             .place = {284, 120},
             .clientSize = {296, 251},
             .colour = clBlack})
{
    Image1 = new TImage(this, {0, 0, 297, 97});
    Image1->LoadBuiltInPicture(":/art/floppy_browser/header.bmp");
    Button1 = new TButton(this, {288, 88, 9, 9}, QStringLiteral("&x"));
    Button1->OnClick = [this] { Button1Click(); };
    c2 = new TFileListBox(this, {0, 112, 297, 153}, FileTypes{}, 13);
    // Created after the list, so it lies over the list's top rows.
    c1 = new TDriveComboBox(this, {0, 96, 297, 19});
    c1->OnChange = [this] { c1Change(); };
    c1->OnClick = [this] { c1Click(); };
}

// Both start on the start-up folder's drive, so this leaves the list where it is.
void TForm3::FormCreate()
{
    c2->setDrive(c1->Drive());
}

void TForm3::Button1Click()
{
    Close();
}

void TForm3::c1Change()
{
    c2->setDrive(c1->Drive());
}

// Runs before the box takes the picked letter, so it finds the list's own drive and does nothing.
void TForm3::c1Click()
{
    c2->setDrive(c1->Drive());
}
