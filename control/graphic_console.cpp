#include "control/graphic_console.h"

#include "platform/graphics/colour.h"

TForm5* Form5 = nullptr;

TForm5::TForm5()
    : TForm({.caption = "Consola de la terminal Grafica",
             .border = BorderStyle::Dialog,
             .place = {256, 163},
             .clientSize = {308, 124},
             .colour = clBlack})
{
}
