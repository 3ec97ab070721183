#include "files/floppy_browser.h"

#include "platform/graphics/colour.h"

TForm3* Form3 = nullptr;

TForm3::TForm3()
    : TForm({.caption = "Form3",
             .border = BorderStyle::None,
             .place = {284, 120},
             .clientSize = {296, 251},
             .colour = clBlack})
{
}
