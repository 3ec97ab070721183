#include "apps/text_editor.h"

#include "platform/graphics/colour.h"

TForm7* Form7 = nullptr;

TForm7::TForm7()
    : TForm({.caption = "OrvWrite",
             .border = BorderStyle::None,
             .place = {219, 109},
             .clientSize = {497, 426},
             .colour = clBlack})
{
}
