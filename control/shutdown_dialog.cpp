/*
 * Offers a fixed list of seven rows beside five buttons and acts on the picked row once Button1 is
 * pressed. The row number alone links a text to its action, so the list in the constructor and the
 * tests in Button1Click must change together. The other buttons act at once, whatever row is
 * picked.
 */
#include "control/shutdown_dialog.h"

#include "platform/controls/button.h"
#include "platform/controls/list_box.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"
#include "platform/system/launcher.h"
#include "platform/system/power_requests.h"
#include "shell/window_references.h"

TForm6* Form6 = nullptr;

TForm6::TForm6()
    : TForm({.caption = "Orvik [Apagando Zidador]",
             .border = BorderStyle::Dialog,
             .placement = Placement::MainFormCentre,
             .clientSize = {305, 120},
             .colour = clBlack})
{
    Button1 = new TButton(this, {240, 0, 65, 25}, QStringLiteral("&Aceptar"));
    Button1->setCursor(Qt::WhatsThisCursor);
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new TButton(this, {240, 24, 65, 25}, QStringLiteral("&Cancelar"));
    Button2->OnClick = [this] { Button2Click(); };
    x1 = new TListBox(this, {0, 0, 241, 121},
                      {QStringLiteral("Apagar el equipo"), QString(), QStringLiteral("Reiniciar Equipo"),
                       QString(), QStringLiteral("Cerrar Zidador Orvik [Volver a Windows]"), QString(),
                       QStringLiteral("Cancelar [Volver a Orvik]")});
    x1->setLook(clBlack, pixelFont(QStringLiteral("Times New Roman"), 13, {.italic = true}), clLime);
    Button3 = new TButton(this, {240, 48, 65, 25}, QStringLiteral("Consola T"));
    Button3->OnClick = [this] { Button3Click(); };
    Button4 = new TButton(this, {240, 72, 65, 25}, QStringLiteral("Consola G"));
    Button4->OnClick = [this] { Button4Click(); };
    Button5 = new TButton(this, {240, 96, 65, 25}, QStringLiteral("Explorerador"));
    Button5->OnClick = [this] { Button5Click(); };
    Button1->setFocus();
}

void TForm6::Button1Click()
{
    // The empty strings are rows of their own, so the choices sit at 0, 2, 4 and 6. A blank row
    // matches no test: picking row 3, say, does nothing and leaves the dialog open.
    if (x1->ItemIndex() == 2) requestReboot();
    if (x1->ItemIndex() == 0) requestPowerOff();
    if (x1->ItemIndex() == 4) Form1->Close();
    if (x1->ItemIndex() == 6) Close();
}

void TForm6::Button2Click()
{
    // Puts the desktop back to black, dropping a colour chosen from its menu; row 6 closes the
    // dialog without this step.
    Form1->setColour(clBlack);
    Close();
}

void TForm6::Button3Click()
{
    LaunchProgram(QStringLiteral("c:\\orvik\\kelmo.com"), 1);
}

void TForm6::Button4Click()
{
    Form5->ShowModal();
}

void TForm6::Button5Click()
{
    Form10->ShowModal();
}
