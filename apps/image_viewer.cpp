#include "apps/image_viewer.h"

#include "platform/graphics/colour.h"

TForm12* Form12 = nullptr;

TForm12::TForm12()
    : TForm({.caption = "Visor de Imagenes - Orvik",
             .border = BorderStyle::Dialog,
             .placement = Placement::DesktopCentre,
             .clientSize = {634, 500},
             .colour = clBlack})
{
}
