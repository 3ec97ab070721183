#include "control/shutdown_dialog.h"

#include "platform/graphics/colour.h"

TForm6* Form6 = nullptr;

TForm6::TForm6()
    : TForm({.caption = "Orvik [Apagando Zidador]",
             .border = BorderStyle::Dialog,
             .placement = Placement::MainFormCentre,
             .clientSize = {305, 120},
             .colour = clBlack})
{
}
