#include "apps/text_viewer.h"

#include "platform/graphics/colour.h"

TForm13* Form13 = nullptr;

TForm13::TForm13()
    : TForm({.caption = "Visor de Texto - Orvik",
             .border = BorderStyle::Dialog,
             .place = {209, 118},
             .clientSize = {508, 331},
             .colour = clBtnFace})
{
}
