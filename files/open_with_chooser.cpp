/*
 * Builds a window of clickable icons with captions and sends the explorer's selection to the
 * handler picked. The constructor fills the control members from two tables and ties each icon to
 * its click method. Four of the five methods fetch the name through selectedFile at the click, and
 * the console one starts a fixed program without it. Each click also closes the chooser, before or
 * after the handover.
 */
#include "files/open_with_chooser.h"

#include "apps/image_viewer.h"
#include "apps/media_player.h"
#include "apps/text_editor.h"
#include "files/disk_explorer.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/controls/media_player.h"
#include "platform/controls/static_text.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"
#include "platform/system/launcher.h"

TForm15* Form15 = nullptr;

namespace {

// The explorer's selection at the moment of the click.
QString selectedFile()
{
    // Form10 must already exist when an icon is clicked.
    return Form10->x2->FileName();
}

} // namespace

// Designed by its outer size, 271 x 250, over a sizeable frame of 4 pixels with a 19-pixel title bar.
TForm15::TForm15()
    : TForm({.caption = "Orvik - Abrir Con...",
             .border = BorderStyle::Sizeable,
             .place = {348, 125},
             .clientSize = {271 - 2 * 4, 250 - 2 * 4 - 19},
             .colour = clBtnFace})
{
    // Each entry holds a reference to the member pointer, so the loop below sets the member
    // itself. The lowest icon ends at 184 + 33 = 217, within the client height of 223.
    const struct {
        TImage*& image;
        const char* name;
        QRect bounds;
        const char* art;
        void (TForm15::*click)();
    } icons[] = {
        {Image1, "Image1", {8, 8, 33, 33}, "icon_image_viewer.ico", &TForm15::Image1Click},
        {Image2, "Image2", {8, 48, 41, 33}, "icon_media_player.ico", &TForm15::Image2Click},
        {Image4, "Image4", {8, 88, 41, 41}, "icon_text_console.ico", &TForm15::Image4Click},
        {Image3, "Image3", {8, 136, 41, 41}, "icon_text_editor.ico", &TForm15::Image3Click},
        {Image5, "Image5", {8, 184, 33, 33}, "icon_run_program.ico", &TForm15::Image5Click},
    };
    // The method pointer is captured by value because the table is gone once the constructor
    // returns.
    for (const auto& i : icons)
        i.image = pictureControl(this, QString::fromLatin1(i.name), i.bounds,
                                 QStringLiteral(":/art/open_with_chooser/") + QString::fromLatin1(i.art),
                                 [this, click = i.click] { (this->*click)(); });

    const QFont captionFont = pixelFont(QStringLiteral("MS Sans Serif"), 13);
    const struct {
        TStaticText*& text;
        QPoint place;
        QString caption;
        QFont font;
    } captions[] = {
        {StaticText1, {48, 24}, QStringLiteral("Visor de Imagenes Graficas"), captionFont},
        {StaticText2, {48, 64}, QStringLiteral("Reproductor de Multimedia"), captionFont},
        {StaticText3, {48, 112}, QStringLiteral("Consola VAZ Orvik"), captionFont},
        {StaticText4, {48, 160}, QStringLiteral("Editor de Texto"), captionFont},
        {StaticText5, {48, 200}, QStringLiteral("Ejecutar Aplicación con  Windows"), captionFont},
        {StaticText6, {56, 80}, QStringLiteral("Video Musica, contenido Visual."), font()},
    };
    // The sixth caption uses the form's own 11-pixel font.
    for (const auto& c : captions)
        c.text = new TStaticText(this, c.place, c.caption, c.font, clWindowText, clBtnFace);
}

void TForm15::Image1Click()
{
    // If the chooser is modal, this only ends its loop, and hiding waits until this handler
    // returns.
    Close();
    Form12->Image1->LoadPicture(selectedFile());
    Form12->ShowModal();
}

void TForm15::Image2Click()
{
    Form8->MediaPlayer1->setFileName(selectedFile());
    Form8->MediaPlayer1->show();
    Form8->MediaPlayer1->Open();
    Form8->MediaPlayer1->Play();
    // Closing last means a failure thrown above leaves the chooser open.
    Close();
}

void TForm15::Image4Click()
{
    LaunchProgram(QStringLiteral("c:\\orvik\\kelmo.com"), 1);
    Close();
}

void TForm15::Image3Click()
{
    Close();
    Form7->LoadText(selectedFile());
    Form7->Show();
}

void TForm15::Image5Click()
{
    LaunchProgram(selectedFile(), 1);
    Close();
}
