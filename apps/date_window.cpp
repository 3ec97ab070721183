#include "apps/date_window.h"

#include "platform/graphics/colour.h"

TForm9* Form9 = nullptr;

TForm9::TForm9()
    : TForm({.caption = "Fecha del Zidador",
             .border = BorderStyle::Dialog,
             .place = {488, 151},
             .clientSize = {197, 152},
             .colour = clBtnFace})
{
}
