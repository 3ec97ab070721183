/*
 * Shows one picture and lets a popup menu replace it, centre it, scale it or send it to the
 * desktop window. The picture dialog doubles as memory: both the load and the desktop command take
 * the file name from it, so a picture that another window put into Image1 is unknown to them. The
 * constructor creates Image1 before calling buildMenu, which attaches the menu to it.
 */
#include "apps/image_viewer.h"

#include "platform/controls/image.h"
#include "platform/controls/popup_menu.h"
#include "platform/graphics/colour.h"
#include "shell/window_references.h"

TForm12* Form12 = nullptr;

TForm12::TForm12()
    : TForm({.caption = "Visor de Imagenes - Orvik",
             .border = BorderStyle::Dialog,
             .placement = Placement::DesktopCentre,
             .clientSize = {634, 500},
             .colour = clBlack})
{
    // 8 rows above the client area and 5 below are cut off; the last column shows the window.
    Image1 = new TImage(this, {0, -8, 633, 513});
    Image1->setObjectName("Image1");
    buildMenu();
}

void TForm12::buildMenu()
{
    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Image1->setPopupMenu(PopupMenu1);
    // Wraps a member function pointer in a closure that calls it on this window, so that each
    // entry can name its handler.
    auto command = [this](void (TForm12::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    TPopupMenu* m = PopupMenu1;
    m->addEntry("CargarNuevaImagen1", "&Cargar Nueva Imagen", command(&TForm12::CargarNuevaImagen1Click));
    m->addEntry("CentrarImagen2", "Centrar Imagen", command(&TForm12::CentrarImagen2Click));
    m->addEntry("MostrarImagenenelEscritorio1", "Mostrar Imagen en Escritorio",
                command(&TForm12::MostrarImagenenelEscritorio1Click));
    TPopupMenu* size = m->addLevel("CentrarImagen1", "Tamaño de la Imagen");
    size->addEntry("TamaoReal1", "Tamaño Real", command(&TForm12::TamaoReal1Click));
    size->addEntry("TamaoAjustado1", "Tamaño Ajustado", command(&TForm12::TamaoAjustado1Click));
    // Choosing it only closes the menu.
    m->addEntry("AbrirNuevaImagen1", "&Salir del Visor", [] {});
}

void TForm12::CargarNuevaImagen1Click()
{
    OpenPictureDialog1.Execute();
    // The name alone decides, not Execute's result; with an empty one the current picture stays.
    if (!OpenPictureDialog1.FileName().isEmpty()) Image1->LoadPicture(OpenPictureDialog1.FileName());
}

void TForm12::CentrarImagen2Click()
{
    Image1->setCenter(true);
}

void TForm12::MostrarImagenenelEscritorio1Click()
{
    if (!OpenPictureDialog1.FileName().isEmpty()) Form1->Image1->LoadPicture(OpenPictureDialog1.FileName());
}

void TForm12::TamaoReal1Click()
{
    Image1->setStretch(false);
}

void TForm12::TamaoAjustado1Click()
{
    Image1->setStretch(true);
}
