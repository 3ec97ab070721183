#pragma once

#include "platform/app/form.h"
#include "platform/dialogs/colour_dialog.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/picture_dialog.h"

class QTimer;
class TImage;
class THotKey;
class TLabel;
class TPopupMenu;

// The desktop: the shell's main window, borderless, always on top, over the whole screen. It
// shows a background picture, eight picture buttons, six icons, a clock line and a message line,
// and is run from its right-click menu.
class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    TImage* Image1; // background picture
    TImage* Image2; // picture buttons, Image2 .. Image9
    TImage* Image3;
    TImage* Image4;
    TImage* Image5;
    TImage* Image6;
    TImage* Image7;
    TImage* Image8;
    TImage* Image9;
    TLabel* Label1;  // clock line
    TLabel* Label2;  // message line
    TImage* Image10; // icons, Image10 .. Image15
    TImage* Image11;
    TImage* Image12;
    TImage* Image13;
    TImage* Image14;
    TImage* Image15;
    THotKey* HotKey1;

    // The desktop menu. The quick bar opens it too, while the desktop is disabled under it: a
    // window of its own, so it is owned here without being a control of the desktop.
    TPopupMenu* PopupMenu1;
    PictureDialog x1;
    QTimer* Timer1;
    FontDialog FontDialog1;
    ColourDialog ColorDialog1;

    // The fourteen desktop elements: the picture buttons, then the icons.
    QList<TImage*> PictureButtons() const;
    QList<TImage*> Icons() const;
    // Runs the picture dialog and loads the file it names into a picture, confirmed or not: a
    // cancel loads the last confirmed one again.
    void loadChosenPicture(TImage* image);

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    bool event(QEvent* event) override;

private:
    void Timer1Timer();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void Image10Click();
    void Image11Click();
    void Image12Click();
    void Image13Click();
    void Image14Click();
    void Image15Click();

    // The desktop menu's commands.
    void VerMensajesdesdeelAmbientedetexto1Click();
    void VerMensajeenformaNormal1Click();
    void ProgramCenter1Click();
    void PantallaOrvikClasica1Click();
    void PantallaCentrada1Click();
    void CambiarColordeFondo1Click();
    void CentrarFondo1Click();
    void CambiarFondo1Click();
    void ConsoladeComandos1Click();
    void Configuracin1Click();
    void Cdrom1Click();
    void DiscoFlexible1Click();
    void ExploradordeDisco1Click();
    void EditarunTexto1Click();
    void VisordeImagenes1Click();
    void VisordeTexto1Click();
    void ReproducirunVideo1Click();
    void FechaActual1Click();
    void ActivarReloj1Click();
    void DesactivarReloj1Click();
    void FormatodeTextodelReloj1Click();
    void MostrarIconos1Click();
    void MostrarBotones1Click();
    void CambiaraModoVelmar1Click();
    void OcultarIconos1Click();
    void UsarioExperto1Click();
    void OcultaroMostrarElemntos1Click();
    void Salir1Click();
    void OrvikPelto1Click();
    void Windows1Click();
    // The picture-button menus: each loads a new picture into its button.
    void CargarImagen1Click();
    void CambiarImagendelBoton1Click();
    void CambiarImagendelboton2Click();
    void CambiarImagendelBoton3Click();
    void CambiarImagendelboton4Click();
    void CambiarImagendelboton5Click();
    void CambiarImagendelboton6Click();
    void CambiarImagendelboton7Click();

    void buildControls();
    void buildDesktopMenu();
    void setShown(const QList<TImage*>& elements, bool shown);

    QString clockFormat_;
};

extern TForm1* Form1;
