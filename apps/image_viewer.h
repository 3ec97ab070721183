#pragma once

#include "platform/app/form.h"
#include "platform/dialogs/picture_dialog.h"

class TImage;
class TPopupMenu;

// The image viewer: one picture on black, run from the picture's right-click menu. Other windows
// load a picture into Image1 (Image1->LoadPicture) and then show the viewer.
class TForm12 : public TForm {
public:
    TForm12();

    TImage* Image1; // picture area, reaching past the client area's top and bottom
    PictureDialog OpenPictureDialog1;
    TPopupMenu* PopupMenu1;

private:
    void CargarNuevaImagen1Click();
    void CentrarImagen2Click();
    void MostrarImagenenelEscritorio1Click();
    void TamaoReal1Click();
    void TamaoAjustado1Click();

    void buildMenu();
};

extern TForm12* Form12;
