#include "control/quick_bar.h"

#include "platform/graphics/colour.h"

TForm16* Form16 = nullptr;

TForm16::TForm16()
    : TForm({.caption = "Welcome to Orvik",
             .border = BorderStyle::ToolWindow,
             .place = {197, 130},
             .clientSize = {338, 33},
             .colour = clBtnFace})
{
}
