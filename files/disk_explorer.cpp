/*
 * Passes a choice down a chain: the drive box moves both lists, a change of folder moves the file
 * list, and a click on a file sets the preview. Button1 reads the selection afresh and sends it to
 * another window. The path alone decides what a file counts as, and one path may count as both
 * picture and text. Image1 and Memo1 fill the same rectangle, so x2Click hides one before it shows
 * the other.
 */
#include "files/disk_explorer.h"

#include "files/file_kinds.h"
#include "platform/controls/button.h"
#include "platform/controls/date_time_picker.h"
#include "platform/controls/directory_list_box.h"
#include "platform/controls/drive_combo_box.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/controls/memo.h"
#include "platform/controls/static_text.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"
#include "platform/text/text_lines.h"
#include "shell/window_references.h"

TForm10* Form10 = nullptr;

TForm10::TForm10()
    : TForm({.caption = "Explorador de Disco",
             .border = BorderStyle::Dialog,
             .placement = Placement::MainFormCentre,
             .clientSize = {666, 289},
             .colour = clBlack,
             .icon = ":/art/disk_explorer/icon.ico"})
{
    const QString sansSerif = QStringLiteral("MS Sans Serif");
    Image1 = new TImage(this, {392, 40, 257, 233});
    // System and read-only files list; hidden files and folders do not.
    x2 = new TFileListBox(this, {192, 40, 193, 217}, FileTypes{.system = true}, 14);
    x2->setLook(clBlack, pixelFont(QStringLiteral("Arial"), 11), clLime);
    x2->OnClick = [this] { x2Click(); };
    x1 = new TDirectoryListBox(this, {8, 40, 185, 217}, 16);
    x1->setLook(clBlack, pixelFont(sansSerif, 11), clLime);
    x1->OnChange = [this] { x1Change(); };
    x3 = new TDriveComboBox(this, {8, 16, 377, 22});
    x3->setLook(clBlack, pixelFont(sansSerif, 13), clLime);
    x3->OnChange = [this] { x3Change(); };
    DateTimePicker1 = new TDateTimePicker(this, {8, 256, 377, 21}, QDate(2002, 5, 10));
    StaticText1 = new TStaticText(this, {392, 24}, QStringLiteral("Vista Previa"),
                                  pixelFont(sansSerif, 11, {.bold = true}), clLime, Color());
    Memo1 = new TMemo(this, {392, 40, 257, 233}, {QStringLiteral("Memo1")});
    Memo1->setReadOnly(true);
    Button1 = new TButton(this, {592, 24, 57, 17}, QStringLiteral("&Ejecutar"));
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm10::FormCreate()
{
    // Entering the folder in x1 already moves x2 there, through x1Change.
    x1->setDirectory(QStringLiteral("c:\\"));
    x2->setDirectory(QStringLiteral("c:\\"));
    x3->setDrive(u'c');
    Memo1->hide();
    Image1->hide();
}

void TForm10::x3Change()
{
    x1->setDrive(x3->Drive());
    // If the folder list's move has already brought x2 along through x1Change, this finds it on
    // the right drive.
    x2->setDrive(x3->Drive());
}

void TForm10::x1Change()
{
    x2->setDirectory(x1->Directory());
}

void TForm10::x2Click()
{
    const QString selection = x2->FileName();
    if (IsPicturePath(selection)) {
        Memo1->hide();
        Image1->show();
        Image1->LoadPicture(selection);
    }
    // Tested on its own, not as an else, so text wins when both match: c:\bmp\notes.txt holds
    // "bmp" and "txt" and ends up in the memo. A path with no token leaves the earlier preview
    // standing.
    if (IsPreviewTextPath(selection)) {
        Image1->hide();
        Memo1->show();
        Memo1->setLines(readTextLines(selection).lines);
    }
}

void TForm10::Button1Click()
{
    const QString selection = x2->FileName();
    bool handled = false;
    if (IsPicturePath(selection)) {
        Memo1->hide();
        Form12->Image1->LoadPicture(selection);
        Form12->ShowModal();
        handled = true;
    }
    // Accepts more than the preview does: main.cpp gets no preview but opens in the text viewer. A
    // path that also matched as a picture reaches this point after the image viewer has closed.
    if (IsExecuteTextPath(selection)) {
        Image1->hide();
        Memo1->show();
        Form13->Memo1->setLines(readTextLines(selection).lines);
        Form13->ShowModal();
        handled = true;
    }
    // Reached when neither test matched, as with an empty path, which holds no token.
    if (!handled) Form15->Show();
}
