#include "control/home_note.h"

#include "platform/graphics/colour.h"

TForm4* Form4 = nullptr;

TForm4::TForm4()
    : TForm({.caption = "Orvik - Home",
             .border = BorderStyle::None,
             .place = {319, 132},
             .clientSize = {368, 346},
             .colour = clBlack})
{
}
