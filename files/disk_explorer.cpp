#include "files/disk_explorer.h"

#include "platform/graphics/colour.h"

TForm10* Form10 = nullptr;

TForm10::TForm10()
    : TForm({.caption = "Explorador de Disco",
             .border = BorderStyle::Dialog,
             .placement = Placement::MainFormCentre,
             .clientSize = {666, 289},
             .colour = clBlack,
             .icon = ":/art/disk_explorer/icon.ico"})
{
}
