#include "apps/media_player.h"

#include "platform/graphics/colour.h"

TForm8* Form8 = nullptr;

TForm8::TForm8()
    : TForm({.caption = "multimedia",
             .border = BorderStyle::None,
             .place = {194, 138},
             .clientSize = {254, 129},
             .colour = clBlack})
{
}
