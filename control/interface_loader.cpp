/*
 * Ties the desktop window's state to a small notice: activating the notice minimises Form1 and
 * then launches the program, and closing it maximises Form1. The desktop's return hangs on the
 * notice closing, not on the program ending.
 */
#include "control/interface_loader.h"

#include "desktop/desktop_window.h"
#include "platform/controls/static_text.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"
#include "platform/system/launcher.h"

TForm11* Form11 = nullptr;

TForm11::TForm11()
    : TForm({.caption = "Orvik Pelto",
             .border = BorderStyle::Dialog,
             .place = {406, 116},
             .clientSize = {180, 37},
             .colour = clNone})
{
    StaticText1 =
        new TStaticText(this, {8, 8}, QStringLiteral("Cargando Orvik Pelto..."),
                        pixelFont(QStringLiteral("Serifa Th BT"), 13, {.bold = true}), clWindowText, clNone);
}

void TForm11::FormActivate()
{
    Form1->Minimize();
    LaunchProgram(QStringLiteral("c:\\orvik\\control\\pelto.exe"), 1);
}

void TForm11::FormClose()
{
    Form1->Maximize();
}
