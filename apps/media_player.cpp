/*
 * Puts a banner, a player control and two buttons in a borderless window and routes their clicks
 * to this class. FormCreate hides the player control, and choosing a file names it, shows the
 * control and opens it, in that order.
 */
#include "apps/media_player.h"

#include "platform/controls/bit_btn.h"
#include "platform/controls/image.h"
#include "platform/controls/media_player.h"
#include "platform/graphics/colour.h"

TForm8* Form8 = nullptr;

TForm8::TForm8()
    : TForm({.caption = "multimedia",
             .border = BorderStyle::None,
             .place = {194, 138},
             .clientSize = {254, 129},
             .colour = clBlack})
{
    Image1 = new TImage(this, {-8, 0, 265, 49});
    Image1->setObjectName("Image1");
    Image1->LoadBuiltInPicture(":/art/media_player/banner.bmp");
    MediaPlayer1 = new TMediaPlayer(this, {0, 48, 253, 30});
    MediaPlayer1->setObjectName("MediaPlayer1");
    MediaPlayer1->OnClick = [this](TMPBtnType button, bool& doDefault) {
        MediaPlayer1Click(MediaPlayer1, button, doDefault);
    };
    // Both reach past the window's edges, cut off there.
    BitBtn1 = new TBitBtn(this, {0, 80, 257, 25}, QStringLiteral("&Cargar Archivo"));
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    Button1 = new TButton(this, {-16, 104, 273, 25}, QStringLiteral("&Salir"));
    Button1->setObjectName("Button1");
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm8::FormCreate()
{
    MediaPlayer1->hide();
}

void TForm8::BitBtn1Click()
{
    OpenDialog1.Execute();
    const QString fileName = OpenDialog1.FileName();
    // An empty name leaves the control's file and visibility as they were.
    if (fileName.isEmpty()) return;
    // Open takes no argument, so the name has to be set first.
    MediaPlayer1->setFileName(fileName);
    MediaPlayer1->show();
    MediaPlayer1->Open();
}

void TForm8::Button1Click()
{
    Close();
}

// Leaves the bool as it came, so the control's own choice about its default action stands.
void TForm8::MediaPlayer1Click(QObject*, TMPBtnType, bool&) {}
