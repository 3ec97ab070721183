#include "files/cdrom_browser.h"

#include "platform/graphics/colour.h"

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : TForm({.caption = "CdRom",
             .border = BorderStyle::None,
             .place = {232, 121},
             .clientSize = {401, 292},
             .colour = clBlack})
{
}
