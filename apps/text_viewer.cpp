#include "apps/text_viewer.h"

#include "platform/controls/memo.h"
#include "platform/graphics/colour.h"

TForm13* Form13 = nullptr;

TForm13::TForm13()
    : TForm({.caption = "Visor de Texto - Orvik",
             .border = BorderStyle::Dialog,
             .place = {209, 118},
             .clientSize = {508, 331},
             .colour = clBtnFace})
{
    Memo1 = new TMemo(this, {0, 0, 505, 329}, {QStringLiteral("Memo1")});
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    Memo1->setLook(clBlack, font, clLime);
    Memo1->setFocus();
}
