#include "files/cdrom_browser.h"

#include "platform/controls/bit_btn.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/graphics/colour.h"

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : TForm({.caption = "CdRom",
             .border = BorderStyle::None,
             .place = {232, 121},
             .clientSize = {401, 292},
             .colour = clBlack})
{
    Image1 = new TImage(this, {0, 0, 401, 153});
    Image1->LoadBuiltInPicture(":/art/cdrom_browser/header.bmp");
    BitBtn1 = new TBitBtn(this, {0, 152, 401, 25}, QStringLiteral("&Exit Cdrom"));
    BitBtn1->setGlyph(":/art/cdrom_browser/glyph_exit.bmp", 2);
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    x5 = new TDriveComboBox(this, {-8, 176, 409, 19});
    x5->OnChange = [this] { x5Change(); };
    x5->OnClick = [this] { x5Click(); };
    // Created after the drive box, so its top rows cover the box's bottom ones.
    x6 = new TFileListBox(this, {0, 192, 401, 97}, FileTypes{.system = true, .folders = true}, 13);
}

void TForm2::BitBtn1Click()
{
    Close();
}

void TForm2::x5Change()
{
    x6->setDrive(x5->Drive());
}

// Runs before the box takes the picked letter, so it finds the list's own drive and does nothing.
void TForm2::x5Click()
{
    x6->setDrive(x5->Drive());
}
