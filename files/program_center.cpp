#include "files/program_center.h"

#include "platform/controls/bit_btn.h"
#include "platform/controls/directory_list_box.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/page_control.h"
#include "platform/controls/tab_sheet.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"
#include "platform/system/launcher.h"

TForm14* Form14 = nullptr;

TForm14::TForm14()
    : TForm({.caption = "Program Center",
             .border = BorderStyle::Dialog,
             .place = {335, 133},
             .clientSize = {380, 313},
             .colour = clBtnFace})
{
    Image3 = new TImage(this, {8, 8, 33, 41});
    Image3->LoadBuiltInPicture(":/art/program_center/icon.ico");
    Label1 = new TLabel(this, {8, 40}, QStringLiteral("Orvik Brisal Version 1.0"));
    PageControl1 = new TPageControl(this, {8, 56, 369, 249});
    TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("Programas Encontrados"));
    x1 = new TFileListBox(TabSheet1, {0, 0, 241, 225}, FileTypes{}, 13);
    BitBtn1 = new TBitBtn(TabSheet1, {248, 0, 113, 209}, QStringLiteral("&Ejecutar"));
    BitBtn1->setFont(pixelFont(QStringLiteral("Arial"), 19));
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("Buscar más programas"));
    x2 = new TDirectoryListBox(TabSheet2, {0, 8, 193, 201}, 16);
    x2->OnChange = [this] { x2Change(); };
    x2->OnClick = [this] { x2Click(); };
    x3 = new TDriveComboBox(TabSheet2, {208, 16, 145, 19});
    x3->OnChange = [this] { x3Change(); };
    x3->OnClick = [this] { x3Click(); };
    PageControl1->setActivePage(TabSheet2);
}

// Entering the folder runs x2Change, which already moves the file list there.
void TForm14::FormCreate()
{
    x2->setDirectory(QStringLiteral("C:\\orvik"));
    x1->setDirectory(x2->Directory());
}

void TForm14::x2Change()
{
    x1->setDirectory(x2->Directory());
}

// A single click does not change the folder list's folder, so the file list stays where it is.
void TForm14::x2Click()
{
    x1->setDirectory(x2->Directory());
}

// Another drive moves the folder list, whose change event takes the file list along.
void TForm14::x3Change()
{
    x2->setDrive(x3->Drive());
}

// Runs before the box takes the picked letter, so it finds the folder list's own drive.
void TForm14::x3Click()
{
    x2->setDrive(x3->Drive());
}

// The selection goes as it is, blanks and all, and an empty one starts nothing.
void TForm14::BitBtn1Click()
{
    LaunchProgram(x1->FileName(), 1);
}
