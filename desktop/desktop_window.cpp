#include "desktop/desktop_window.h"

#include "platform/graphics/colour.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : TForm({.caption = "Orvik System",
             .border = BorderStyle::None,
             .place = {187, 88},
             .clientSize = {510, 477},
             .colour = clBlack,
             .maximised = true,
             .stayOnTop = true})
{
}
