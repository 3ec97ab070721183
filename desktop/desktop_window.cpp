/*
 * Builds the shell's main window and turns clicks on it into opening other windows, starting
 * programs or changing its own look. The constructor makes the controls first, then the menus that
 * hang on them, and last starts the timer that rewrites the clock line. Several handlers lead to
 * the same window through the global form pointers, which must be set before a click arrives.
 * Buttons and icons are shown and hidden as two groups, and one picture dialog serves both the
 * background and the eight buttons.
 */
#include "desktop/desktop_window.h"

#include "platform/app/guard.h"
#include "platform/controls/hot_key.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/popup_menu.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"
#include "platform/system/clock_format.h"
#include "platform/system/launcher.h"
#include "platform/system/taskbar.h"
#include "shell/window_references.h"

#include <QEvent>
#include <QTimer>

TForm1* Form1 = nullptr;

namespace {

// Four handlers start this program, two behind pictures and two behind menu entries. The shutdown
// dialog spells out the same path in lower case, so moving the program means changing both places.
const QString kTextConsole = QStringLiteral("C:\\ORVIK\\kelmo.com");

QFont clockFont()
{
    return pixelFont(QStringLiteral("Souvenir Lt BT"), 19, {.bold = true, .italic = true});
}

} // namespace

TForm1::TForm1()
    : TForm({.caption = "Orvik System",
             .border = BorderStyle::None,
             .place = {187, 88},
             .clientSize = {510, 477},
             .colour = clBlack,
             .maximised = true,
             .stayOnTop = true}),
      FontDialog1(TForm::font(), clWindowText), ColorDialog1(clBlack)
{
    // The order matters: buildDesktopMenu attaches menus to Image1 and to the picture buttons, and
    // those pointers are set only by buildControls.
    buildControls();
    buildDesktopMenu();
    // Kept in a field rather than worked out at each tick. It has to be set before the timer first
    // fires, and event() renews it.
    clockFormat_ = clockFormat(QLocale());
    Timer1 = new QTimer(this);
    onEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The first tick comes after 1000 ms; until then the clock line still reads the text it was
    // built with.
    Timer1->start(1000);
}

void TForm1::buildControls()
{
    Image1 = new TImage(this, {0, 0, 801, 553});
    Image1->setObjectName("Image1");
    Image1->LoadBuiltInPicture(":/art/desktop/background.bmp");

    // The first field is a reference to the member pointer, so the loop below can fill in Image2
    // to Image9 through the table even though the table is const.
    struct Button {
        TImage*& image;
        int top;
        const char* art;
        void (TForm1::*click)();
    };
    // Rows follow the member numbers, not the order on screen: the tops step by 56 from 88 to 480,
    // with Image5 lowest and Image6 to Image9 above it at 256 to 424.
    const Button buttons[] = {
        {Image2, 88, ":/art/desktop/button_cdrom.jpg", &TForm1::Image2Click},
        {Image3, 144, ":/art/desktop/button_floppy.jpg", &TForm1::Image3Click},
        {Image4, 200, ":/art/desktop/button_home_note.jpg", &TForm1::Image4Click},
        {Image5, 480, ":/art/desktop/button_shutdown.jpg", &TForm1::Image5Click},
        {Image6, 256, ":/art/desktop/button_text_editor.jpg", &TForm1::Image6Click},
        {Image7, 312, ":/art/desktop/button_graphic_console.jpg", &TForm1::Image7Click},
        {Image8, 368, ":/art/desktop/button_text_console.jpg", &TForm1::Image8Click},
        {Image9, 424, ":/art/desktop/button_media_player.bmp", &TForm1::Image9Click},
    };
    // Names go by position and the count runs on into the icon loop: the eight button rows take
    // Image2 to Image9, and the icons begin at 2 + 8 = 10. Adding or moving a row in either table
    // therefore shifts the names that follow.
    int number = 2;
    for (const Button& b : buttons) {
        // The handler pointer is copied into the lambda, because the table that b refers to is
        // gone by the time a click arrives.
        b.image = pictureControl(this, QStringLiteral("Image%1").arg(number++), {32, b.top, 105, 49}, b.art,
                                 [this, click = b.click] { (this->*click)(); });
        b.image->setHandCursor();
    }

    // Both labels stand on the same spot in the same font, so they would overprint each other if
    // shown together; FormCreate hides the second.
    Label1 = new TLabel(this, {32, 560}, QStringLiteral("Label1"), clockFont(), clLime);
    Label2 = new TLabel(this, {32, 560}, QStringLiteral("Label1"), clockFont(), clLime);
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");

    struct Icon {
        TImage*& image;
        QRect bounds;
        const char* art;
        void (TForm1::*click)();
    };
    const Icon icons[] = {
        {Image10, {8, 520, 33, 33}, ":/art/desktop/icon_disk_explorer.ico", &TForm1::Image10Click},
        {Image11, {40, 520, 33, 33}, ":/art/desktop/icon_home_note.ico", &TForm1::Image11Click},
        {Image12, {680, 520, 33, 33}, ":/art/desktop/icon_text_editor.ico", &TForm1::Image12Click},
        {Image13, {760, 520, 33, 33}, ":/art/desktop/icon_text_console.ico", &TForm1::Image13Click},
        {Image14, {720, 520, 33, 33}, ":/art/desktop/icon_image_viewer.ico", &TForm1::Image14Click},
        {Image15, {72, 520, 33, 25}, ":/art/desktop/icon_graphic_console.ico", &TForm1::Image15Click},
    };
    for (const Icon& i : icons)
        i.image = pictureControl(this, QStringLiteral("Image%1").arg(number++), i.bounds, i.art,
                                 [this, click = i.click] { (this->*click)(); });

    // Zero wide, never seen: it holds the keyboard focus while the desktop is active.
    HotKey1 = new THotKey(this, {800, 0, 0, 19}, QKeyCombination(Qt::Key_A));
    HotKey1->setFocus();
}

TForm1::~TForm1()
{
    // This menu was made without a parent, so it has to be deleted here. The button menus are
    // given the window as parent instead.
    delete PopupMenu1;
}

void TForm1::buildDesktopMenu()
{
    const QImage entryPicture = builtInPicture(":/art/desktop/menu_entry.bmp");
    const QImage interfacesPicture = builtInPicture(":/art/desktop/menu_interface.bmp");
    PopupMenu1 = new TPopupMenu(nullptr, QStringLiteral("PopupMenu1"));
    PopupMenu1->setFont(font());
    Image1->setPopupMenu(PopupMenu1);
    // Makes a menu callback out of a member function. The window and the handler are captured by
    // value, so the callback does not depend on this method's local tables.
    auto command = [this](void (TForm1::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    TPopupMenu* m = PopupMenu1;

    TPopupMenu* home = m->addLevel("Home1", "&Home", entryPicture);
    home->addEntry("VerMensajesdesdeelAmbientedetexto1", "Ver Mensajes desde el Ambiente de texto",
                   command(&TForm1::VerMensajesdesdeelAmbientedetexto1Click));
    home->addEntry("VerMensajeenformaNormal1", "Ver Mensaje en forma Normal",
                   command(&TForm1::VerMensajeenformaNormal1Click));
    home->addEntry("ProgramCenter1", "Program Center", command(&TForm1::ProgramCenter1Click));

    TPopupMenu* screen = m->addLevel("Pantalla1", "Pantalla", entryPicture);
    screen->addEntry("PantallaOrvikClasica1", "Imagen tamaño Real",
                     command(&TForm1::PantallaOrvikClasica1Click));
    screen->addEntry("PantallaCentrada1", "Imagen Ajustada a la pantalla",
                     command(&TForm1::PantallaCentrada1Click));
    screen->addEntry("CambiarColordeFondo1", "Cambiar Color de Fondo Interno",
                     command(&TForm1::CambiarColordeFondo1Click));
    screen->addEntry("CentrarFondo1", "&Centrar Fondo", command(&TForm1::CentrarFondo1Click));

    struct Entry {
        const char* name;
        const char* caption;
        void (TForm1::*handler)();
    };
    // These go straight into the top level, in table order, between the screen and clock submenus.
    // The Entry type serves the two later tables as well.
    const Entry windows[] = {
        {"CambiarFondo1", "Cambiar &Fondo", &TForm1::CambiarFondo1Click},
        {"ConsoladeComandos1", "&Consola de Comandos", &TForm1::ConsoladeComandos1Click},
        {"Configuracin1", "Co&nsola de la Terminal Grafica", &TForm1::Configuracin1Click},
        {"Cdrom1", "Cdrom", &TForm1::Cdrom1Click},
        {"DiscoFlexible1", "Disco Flexible", &TForm1::DiscoFlexible1Click},
        {"ExploradordeDisco1", "Explorador de Disco", &TForm1::ExploradordeDisco1Click},
        {"EditarunTexto1", "&Editar un Texto", &TForm1::EditarunTexto1Click},
        {"VisordeImagenes1", "&Visor de Imagenes", &TForm1::VisordeImagenes1Click},
        {"VisordeTexto1", "Visor de Te&xto", &TForm1::VisordeTexto1Click},
        {"ReproducirunVideo1", "Reproducir un &Video o Musica", &TForm1::ReproducirunVideo1Click},
        {"FechaActual1", "Fecha Actual", &TForm1::FechaActual1Click},
    };
    for (const Entry& e : windows)
        m->addEntry(e.name, e.caption, command(e.handler), entryPicture);

    TPopupMenu* clock = m->addLevel("Reloj1", "Reloj", entryPicture);
    clock->addEntry("ActivarReloj1", "Activar Reloj", command(&TForm1::ActivarReloj1Click));
    clock->addEntry("DesactivarReloj1", "Desactivar Reloj", command(&TForm1::DesactivarReloj1Click));
    clock->addEntry("FormatodeTextodelReloj1", "Formato de Texto del Reloj",
                    command(&TForm1::FormatodeTextodelReloj1Click));

    TPopupMenu* master = m->addLevel("UserMaster1", "&User Master", entryPicture);
    const Entry modes[] = {
        {"MostrarIconos1", "Cambiar Botones por Iconos", &TForm1::MostrarIconos1Click},
        {"MostrarBotones1", "Cambiar Iconos por Botones", &TForm1::MostrarBotones1Click},
        {"CambiaraModoVelmar1", "Cambiar a Modo Velmar", &TForm1::CambiaraModoVelmar1Click},
        {"OcultarIconos1", "Usuario Normal", &TForm1::OcultarIconos1Click},
        {"UsarioExperto1", "Usario Experto", &TForm1::UsarioExperto1Click},
        {"OcultaroMostrarElemntos1", "Ocultar o Mostrar Elementos", &TForm1::OcultaroMostrarElemntos1Click},
    };
    for (const Entry& e : modes)
        master->addEntry(e.name, e.caption, command(e.handler));

    m->addEntry("Salir1", "&Salir", command(&TForm1::Salir1Click), entryPicture);
    TPopupMenu* interfaces =
        m->addLevel("OtrosZidadorsOperativos1", "Cambiar Interface Grafica", interfacesPicture);
    interfaces->addEntry("OrvikPelto1", "&Orvik Pelto", command(&TForm1::OrvikPelto1Click));
    interfaces->addEntry("Windows1", "&Windows", command(&TForm1::Windows1Click));

    const Entry buttonMenus[] = {
        {"CargarImagen1", "&Caambiar Imagen del boton", &TForm1::CargarImagen1Click},
        {"CambiarImagendelBoton1", "&Cambiar Imagen del Boton", &TForm1::CambiarImagendelBoton1Click},
        {"CambiarImagendelboton2", "&Cambiar Imagen del boton", &TForm1::CambiarImagendelboton2Click},
        {"CambiarImagendelBoton3", "&Cambiar Imagen del Boton", &TForm1::CambiarImagendelBoton3Click},
        {"CambiarImagendelboton4", "&Cambiar Imagen del boton", &TForm1::CambiarImagendelboton4Click},
        {"CambiarImagendelboton5", "&Cambiar Imagen del boton", &TForm1::CambiarImagendelboton5Click},
        {"CambiarImagendelboton6", "&Cambiar Imagen del boton", &TForm1::CambiarImagendelboton6Click},
        {"CambiarImagendelboton7", "&Cambiar Imagen del boton", &TForm1::CambiarImagendelboton7Click},
    };
    // Button and menu are paired by index, so buttonMenus must keep the order of PictureButtons():
    // i = 0 puts CargarImagen1 in PopupMenu2 on Image2, and i = 7 puts CambiarImagendelboton7 in
    // PopupMenu9 on Image9.
    const QList<TImage*> buttons = PictureButtons();
    for (int i = 0; i < 8; ++i) {
        auto* menu = new TPopupMenu(this, QStringLiteral("PopupMenu%1").arg(i + 2));
        menu->addEntry(buttonMenus[i].name, buttonMenus[i].caption, command(buttonMenus[i].handler));
        buttons[i]->setPopupMenu(menu);
    }
}

// Has to return at least eight pictures in this order, since buildDesktopMenu indexes the result
// from 0 to 7.
QList<TImage*> TForm1::PictureButtons() const
{
    return {Image2, Image3, Image4, Image5, Image6, Image7, Image8, Image9};
}

QList<TImage*> TForm1::Icons() const
{
    return {Image10, Image11, Image12, Image13, Image14, Image15};
}

void TForm1::setShown(const QList<TImage*>& elements, bool shown)
{
    for (TImage* element : elements)
        element->setVisible(shown);
}

// The starting look is the clock line and the icons, with the picture buttons hidden, which is the
// same split that MostrarBotones1Click sets later.
void TForm1::FormCreate()
{
    Label1->show();
    Label2->hide();
    setShown(PictureButtons(), false);
    setShown(Icons(), true);
}

void TForm1::FormActivate()
{
    hideTaskbar();
    LaunchProgram(QStringLiteral("C:\\ORVIK\\SYSTEM\\AB\\ALL\\vorne.com"), 1);
}

void TForm1::FormClose()
{
    LaunchProgram(QStringLiteral("C:\\ORVIK\\SYSTEM\\AA\\ALL\\lumbra.com"), 1);
}

bool TForm1::event(QEvent* event)
{
    // The regional settings changed: the clock takes up their time format.
    if (event->type() == QEvent::LocaleChange) clockFormat_ = clockFormat(QLocale());
    // The event is passed on even after the format is renewed, so the base class still gets to
    // handle the locale change.
    return TForm::event(event);
}

// Sets the caption whether or not the label is showing, so ActivarReloj1Click brings back a line
// that has kept up with the time.
void TForm1::Timer1Timer()
{
    Label1->setCaption(QLocale().toString(QTime::currentTime(), clockFormat_) +
                       QStringLiteral(" Bienvenido al Zidador Orvik"));
}

void TForm1::Image2Click()
{
    Form2->ShowModal();
}
void TForm1::Image3Click()
{
    Form3->ShowModal();
}
void TForm1::Image4Click()
{
    Form4->ShowModal();
}
void TForm1::Image5Click()
{
    Form6->ShowModal();
    // Runs once the dialog has closed, so the desktop turns black however the dialog was left.
    // Salir1Click opens the same dialog without this step; there only the dialog's "&Cancelar"
    // button resets the colour.
    setColour(clBlack);
}
void TForm1::Image6Click()
{
    Form7->ShowModal();
}
void TForm1::Image7Click()
{
    Form5->ShowModal();
}
void TForm1::Image8Click()
{
    LaunchProgram(kTextConsole, 1);
}
void TForm1::Image9Click()
{
    Form8->ShowModal();
}
void TForm1::Image10Click()
{
    Form10->ShowModal();
}
void TForm1::Image11Click()
{
    Form4->ShowModal();
}
void TForm1::Image12Click()
{
    Form7->ShowModal();
}
void TForm1::Image13Click()
{
    LaunchProgram(kTextConsole, 1);
}
void TForm1::Image14Click()
{
    Form12->ShowModal();
}
void TForm1::Image15Click()
{
    Form5->ShowModal();
}

void TForm1::VerMensajesdesdeelAmbientedetexto1Click()
{
    LaunchProgram(kTextConsole, 1);
}
void TForm1::VerMensajeenformaNormal1Click()
{
    Form4->ShowModal();
}
void TForm1::ProgramCenter1Click()
{
    Form14->ShowModal();
}
void TForm1::PantallaOrvikClasica1Click()
{
    Image1->setStretch(false);
}
void TForm1::PantallaCentrada1Click()
{
    Image1->setStretch(true);
}
void TForm1::CambiarColordeFondo1Click()
{
    ColorDialog1.Execute();
    // Takes whatever colour the dialog holds once it has closed; the constructor starts it at
    // black.
    setColour(ColorDialog1.Color());
}
void TForm1::CentrarFondo1Click()
{
    // Centring is a setting apart from stretching: the two size commands leave it as it is, and no
    // command in this menu turns it off.
    Image1->setCenter(true);
}
void TForm1::CambiarFondo1Click()
{
    loadChosenPicture(Image1);
}
void TForm1::ConsoladeComandos1Click()
{
    LaunchProgram(kTextConsole, 1);
}
void TForm1::Configuracin1Click()
{
    Form5->ShowModal();
}
void TForm1::Cdrom1Click()
{
    Form2->ShowModal();
}
void TForm1::DiscoFlexible1Click()
{
    Form3->ShowModal();
}
void TForm1::ExploradordeDisco1Click()
{
    Form10->ShowModal();
}
void TForm1::EditarunTexto1Click()
{
    Form7->ShowModal();
}
void TForm1::VisordeImagenes1Click()
{
    Form12->ShowModal();
}
void TForm1::VisordeTexto1Click()
{
    // The disk explorer fills this same memo before it opens the viewer, so without the clearing a
    // file shown from there could still be in it.
    Form13->Memo1->Clear();
    Form13->ShowModal();
}
void TForm1::ReproducirunVideo1Click()
{
    Form8->ShowModal();
}
void TForm1::FechaActual1Click()
{
    Form9->ShowModal();
}
void TForm1::ActivarReloj1Click()
{
    Label1->show();
}
void TForm1::DesactivarReloj1Click()
{
    Label1->hide();
}
void TForm1::FormatodeTextodelReloj1Click()
{
    FontDialog1.Execute();
    // Only the clock line takes the new font and colour; the message line keeps the ones it was
    // built with.
    Label1->setLabelFont(FontDialog1.Font(), FontDialog1.FontColour());
}
void TForm1::MostrarIconos1Click()
{
    // Leaves the eight buttons showing and the six icons hidden; MostrarBotones1Click sets the
    // reverse.
    setShown(PictureButtons(), true);
    setShown(Icons(), false);
}
void TForm1::MostrarBotones1Click()
{
    setShown(PictureButtons(), false);
    setShown(Icons(), true);
}
void TForm1::CambiaraModoVelmar1Click()
{
    setShown(PictureButtons(), false);
    setShown(Icons(), false);
    // Both groups are hidden before the quick bar opens, and this method does not show them again
    // afterwards; one of the other display commands has to do that.
    Form16->ShowModal();
}
void TForm1::OcultarIconos1Click()
{
    // The icons are left as they are, so the outcome depends on the state before: from the
    // starting look all fourteen elements show, but after UsarioExperto1Click only the eight
    // buttons do.
    setShown(PictureButtons(), true);
}
void TForm1::UsarioExperto1Click()
{
    setShown(PictureButtons(), false);
    setShown(Icons(), false);
}
void TForm1::OcultaroMostrarElemntos1Click()
{
    // The toggle looks at the first picture button alone.
    const bool show = Image2->isHidden();
    // Both groups take the one value, so a mixed state is lost. From the starting look the buttons
    // are hidden, so the first use shows all fourteen elements and the second hides them all.
    setShown(PictureButtons(), show);
    setShown(Icons(), show);
}
void TForm1::Salir1Click()
{
    Form6->ShowModal();
}
void TForm1::OrvikPelto1Click()
{
    Form11->ShowModal();
}
void TForm1::Windows1Click()
{
    // Closes the desktop directly, without the shutdown dialog that Salir1Click puts in between.
    Close();
}

void TForm1::CargarImagen1Click()
{
    loadChosenPicture(Image2);
}
// From here on the number in a handler's name is two below that of its picture: 1 loads into
// Image3, 7 into Image9.
void TForm1::CambiarImagendelBoton1Click()
{
    loadChosenPicture(Image3);
}
void TForm1::CambiarImagendelboton2Click()
{
    loadChosenPicture(Image4);
}
void TForm1::CambiarImagendelBoton3Click()
{
    loadChosenPicture(Image5);
}
void TForm1::CambiarImagendelboton4Click()
{
    loadChosenPicture(Image6);
}
void TForm1::CambiarImagendelboton5Click()
{
    loadChosenPicture(Image7);
}
void TForm1::CambiarImagendelboton6Click()
{
    loadChosenPicture(Image8);
}
void TForm1::CambiarImagendelboton7Click()
{
    loadChosenPicture(Image9);
}

void TForm1::loadChosenPicture(TImage* image)
{
    // The dialog is shared, so the file name carries over between pictures: after a file is
    // confirmed for the background, a cancel on a button's menu loads that file into the button.
    // While no name is held yet, the picture stays as it is.
    x1.Execute();
    if (!x1.FileName().isEmpty()) image->LoadPicture(x1.FileName());
}
