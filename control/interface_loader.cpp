#include "control/interface_loader.h"

#include "platform/graphics/colour.h"

TForm11* Form11 = nullptr;

TForm11::TForm11()
    : TForm({.caption = "Orvik Pelto",
             .border = BorderStyle::Dialog,
             .place = {406, 116},
             .clientSize = {180, 37},
             .colour = clNone})
{
}
