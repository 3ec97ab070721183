#include "files/open_with_chooser.h"

#include "platform/graphics/colour.h"

TForm15* Form15 = nullptr;

// Designed by its outer size, 271 x 250, over a sizeable frame of 4 pixels with a 19-pixel title bar.
TForm15::TForm15()
    : TForm({.caption = "Orvik - Abrir Con...",
             .border = BorderStyle::Sizeable,
             .place = {348, 125},
             .clientSize = {271 - 2 * 4, 250 - 2 * 4 - 19},
             .colour = clBtnFace})
{
}
