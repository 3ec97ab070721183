#include "files/program_center.h"

#include "platform/graphics/colour.h"

TForm14* Form14 = nullptr;

TForm14::TForm14()
    : TForm({.caption = "Program Center",
             .border = BorderStyle::Dialog,
             .place = {335, 133},
             .clientSize = {380, 313},
             .colour = clBtnFace})
{
}
