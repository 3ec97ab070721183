/*
 * Builds a strip of clickable icons from one table and ties each to its own handler. Most handlers
 * show another window through its global pointer; the others start a program or have Form1 load a
 * picture. Form1 and its PopupMenu1 must exist before this form is constructed, and the other
 * windows before their icons are clicked.
 */
#include "control/quick_bar.h"

#include "apps/image_viewer.h"
#include "apps/media_player.h"
#include "apps/text_editor.h"
#include "control/graphic_console.h"
#include "control/shutdown_dialog.h"
#include "desktop/desktop_window.h"
#include "files/disk_explorer.h"
#include "files/open_with_chooser.h"
#include "platform/controls/image.h"
#include "platform/controls/popup_menu.h"
#include "platform/graphics/colour.h"
#include "platform/system/launcher.h"

TForm16* Form16 = nullptr;

TForm16::TForm16()
    : TForm({.caption = "Welcome to Orvik",
             .border = BorderStyle::ToolWindow,
             .place = {197, 130},
             .clientSize = {338, 33},
             .colour = clBtnFace})
{
    const struct {
        // A reference to the member pointer, so that assigning i.image in the loop below fills
        // Image1 to Image9 themselves.
        TImage*& image;
        QRect bounds;
        const char* art;
        void (TForm16::*click)();
    } icons[] = {
        {Image1, {0, 0, 33, 41}, ":/art/quick_bar/icon_disk_explorer.ico", &TForm16::Image1Click},
        {Image2, {32, 0, 33, 33}, ":/art/quick_bar/icon_shutdown.ico", &TForm16::Image2Click},
        {Image3, {64, 0, 33, 33}, ":/art/quick_bar/icon_text_editor.ico", &TForm16::Image3Click},
        {Image4, {96, 0, 33, 41}, ":/art/quick_bar/icon_text_console.ico", &TForm16::Image4Click},
        {Image5, {136, 0, 33, 33}, ":/art/quick_bar/icon_background.ico", &TForm16::Image5Click},
        {Image6, {176, 0, 33, 33}, ":/art/quick_bar/icon_graphic_console.ico", &TForm16::Image6Click},
        {Image7, {216, 0, 41, 33}, ":/art/quick_bar/icon_media_player.ico", &TForm16::Image7Click},
        {Image8, {264, 0, 33, 33}, ":/art/quick_bar/icon_image_viewer.ico", &TForm16::Image8Click},
        {Image9, {304, 0, 33, 33}, ":/art/quick_bar/icon_open_with.ico", &TForm16::Image9Click},
    };
    // Names follow the row order: the first row becomes "Image1", the ninth "Image9". A row moved
    // or inserted midway would give the controls names that no longer match their members.
    int number = 1;
    // The handler pointer is captured by value because the table is gone once the constructor
    // returns, while the clicks come later.
    for (const auto& i : icons)
        i.image = pictureControl(this, QStringLiteral("Image%1").arg(number++), i.bounds, i.art,
                                 [this, click = i.click] { (this->*click)(); });
    setPopupMenu(Form1->PopupMenu1);
}

void TForm16::Image1Click()
{
    Form10->Show();
}
void TForm16::Image2Click()
{
    // Modal, unlike the windows opened with Show: the handler does not return until this one
    // closes.
    Form6->ShowModal();
}
void TForm16::Image3Click()
{
    Form7->Show();
}
void TForm16::Image4Click()
{
    LaunchProgram(QStringLiteral("c:\\orvik\\kelmo.com"), 1);
}
void TForm16::Image5Click()
{
    // The picture goes to the desktop's Image1, not to this form's icon of the same name.
    Form1->loadChosenPicture(Form1->Image1);
}
void TForm16::Image6Click()
{
    Form5->Show();
}
void TForm16::Image7Click()
{
    Form8->Show();
}
void TForm16::Image8Click()
{
    Form12->Show();
}
void TForm16::Image9Click()
{
    Form15->Show();
}
