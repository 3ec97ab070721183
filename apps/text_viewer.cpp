/*
 * Fills a dialog with one text area, 505 by 329 in a client area of 508 by 331, which holds the
 * line "Memo1" until its text is replaced.
 */
#include "apps/text_viewer.h"

#include "platform/controls/memo.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"

TForm13* Form13 = nullptr;

TForm13::TForm13()
    : TForm({.caption = "Visor de Texto - Orvik",
             .border = BorderStyle::Dialog,
             .place = {209, 118},
             .clientSize = {508, 331},
             .colour = clBtnFace})
{
    Memo1 = new TMemo(this, {0, 0, 505, 329}, {QStringLiteral("Memo1")});
    Memo1->setLook(clBlack, pixelFont(QStringLiteral("Times New Roman"), 16), clLime);
    Memo1->setFocus();
}
