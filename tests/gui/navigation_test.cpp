// Every road from one window to another, as one table over the real window set: which window each
// control or command shows, and whether modally (the opener waiting in its handler) or modelessly.
#include "control/graphic_console.h"
#include "control/quick_bar.h"
#include "control/shutdown_dialog.h"
#include "files/disk_explorer.h"
#include "files/open_with_chooser.h"
#include "platform/controls/button.h"
#include "platform/controls/directory_list_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/file_list_box.h"
#include "platform/controls/image.h"
#include "platform/controls/popup_menu.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace {

TForm* window(int number)
{
    return Application->Forms()[number - 1];
}

void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 10));
}

void choose(const char* entry)
{
    Form1->PopupMenu1->findChild<QAction*>(entry)->trigger();
}

// Runs `act` while window `number` is open modally over the desktop, then closes it.
void insideModal(int number, const std::function<void()>& act)
{
    onNextModal([number, act](QWidget* top) {
        EXPECT_EQ(top, window(number));
        act();
        window(number)->Close();
    });
    window(number)->ShowModal();
}

// A road: the steps that lead to the window, `watch` started just before the last of them, so
// that it looks at the window that step shows and at none shown on the way.
using Road = std::function<void(const std::function<void()>& watch)>;

Road clicking(TImage* TForm1::*picture)
{
    return [picture](const auto& watch) {
        watch();
        click(Form1->*picture);
    };
}

Road choosing(const char* entry)
{
    return [entry](const auto& watch) {
        watch();
        choose(entry);
    };
}

// The last step taken inside window `number`, open modally.
Road inside(int number, std::function<void()> lastStep)
{
    return [number, lastStep](const auto& watch) {
        insideModal(number, [&] {
            watch();
            lastStep();
        });
    };
}

// "&Ejecutar" in the explorer on a file of drive C's root.
Road ejecutar(const QString& name)
{
    return inside(10, [name] {
        Form10->x1->setDirectory("C:\\");
        Form10->x2->setItemIndex(Form10->x2->Items().indexOf(name));
        click(Form10->Button1);
    });
}

Road consoleCommand(const QString& command)
{
    return inside(5, [command] {
        Form5->Edit1->setText(command);
        click(Form5->Button1);
    });
}

// A chooser's icon clicked on a file selected in the explorer.
Road inChooser(TImage* TForm15::*icon, const QString& selected)
{
    return [icon, selected](const auto& watch) {
        Form10->x1->setDirectory("C:\\");
        Form10->x2->setItemIndex(Form10->x2->Items().indexOf(selected));
        Form15->Show();
        watch();
        click(Form15->*icon);
        EXPECT_FALSE(Form15->isVisible()) << "the chooser closed itself";
    };
}

Road inQuickBar(TImage* TForm16::*icon)
{
    return inside(16, [icon] { click(Form16->*icon); });
}

class Navigation : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        const QString root = orvikHome() + "/drives/c/";
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(root + "foto.bmp"));
        QFile text(root + "nota.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("hola");
        text.close();
        QFile other(root + "datos.xyz");
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        startWindowSet();
        choose("OcultarIconos1"); // the picture buttons and the icons shown
    }
};

TEST_F(Navigation, EveryRoadShowsItsWindowTheWayItShould)
{
    const struct {
        const char* from;
        Road go;
        int shown; // the window's number
        bool modal;
    } roads[] = {
        {"desktop Image2", clicking(&TForm1::Image2), 2, true},
        {"desktop Image3", clicking(&TForm1::Image3), 3, true},
        {"desktop Image4", clicking(&TForm1::Image4), 4, true},
        {"desktop Image5", clicking(&TForm1::Image5), 6, true},
        {"desktop Image6", clicking(&TForm1::Image6), 7, true},
        {"desktop Image7", clicking(&TForm1::Image7), 5, true},
        {"desktop Image9", clicking(&TForm1::Image9), 8, true},
        {"desktop Image10", clicking(&TForm1::Image10), 10, true},
        {"desktop Image11", clicking(&TForm1::Image11), 4, true},
        {"desktop Image12", clicking(&TForm1::Image12), 7, true},
        {"desktop Image14", clicking(&TForm1::Image14), 12, true},
        {"desktop Image15", clicking(&TForm1::Image15), 5, true},
        {"menu Ver Mensaje en forma Normal", choosing("VerMensajeenformaNormal1"), 4, true},
        {"menu Program Center", choosing("ProgramCenter1"), 14, true},
        {"menu Consola de la Terminal Grafica", choosing("Configuracin1"), 5, true},
        {"menu Cdrom", choosing("Cdrom1"), 2, true},
        {"menu Disco Flexible", choosing("DiscoFlexible1"), 3, true},
        {"menu Explorador de Disco", choosing("ExploradordeDisco1"), 10, true},
        {"menu Editar un Texto", choosing("EditarunTexto1"), 7, true},
        {"menu Visor de Imagenes", choosing("VisordeImagenes1"), 12, true},
        {"menu Visor de Texto", choosing("VisordeTexto1"), 13, true},
        {"menu Reproducir un Video o Musica", choosing("ReproducirunVideo1"), 8, true},
        {"menu Fecha Actual", choosing("FechaActual1"), 9, true},
        {"menu Cambiar a Modo Velmar", choosing("CambiaraModoVelmar1"), 16, true},
        {"menu Salir", choosing("Salir1"), 6, true},
        {"menu Orvik Pelto", choosing("OrvikPelto1"), 11, true},
        {"console editor", consoleCommand("editor"), 7, true},
        {"console explorer", consoleCommand("explorer"), 10, true},
        {"shutdown Consola G", inside(6, [] { click(Form6->Button4); }), 5, true},
        {"shutdown Explorerador", inside(6, [] { click(Form6->Button5); }), 10, true},
        {"explorer Ejecutar, a picture", ejecutar("foto.bmp"), 12, true},
        {"explorer Ejecutar, a text", ejecutar("nota.txt"), 13, true},
        {"explorer Ejecutar, neither", ejecutar("datos.xyz"), 15, false},
        {"chooser Image1", inChooser(&TForm15::Image1, "foto.bmp"), 12, true},
        {"chooser Image3", inChooser(&TForm15::Image3, "nota.txt"), 7, false},
        {"quick bar Image1", inQuickBar(&TForm16::Image1), 10, false},
        {"quick bar Image2", inQuickBar(&TForm16::Image2), 6, true},
        {"quick bar Image3", inQuickBar(&TForm16::Image3), 7, false},
        {"quick bar Image6", inQuickBar(&TForm16::Image6), 5, false},
        {"quick bar Image7", inQuickBar(&TForm16::Image7), 8, false},
        {"quick bar Image8", inQuickBar(&TForm16::Image8), 12, false},
        {"quick bar Image9", inQuickBar(&TForm16::Image9), 15, false},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.from);
        TForm* shown = window(road.shown);
        bool seenModal = false;
        road.go([&] {
            if (road.modal)
                onNextModal([&](QWidget* top) {
                    seenModal = top == shown && shown->isModalShowing();
                    shown->Close();
                });
        });
        EXPECT_EQ(seenModal, road.modal);
        EXPECT_EQ(shown->isVisible(), !road.modal) << "a modal window is gone once its opener goes on";
        shown->Hide();
        Form1->Maximize(); // the interface loader minimises the desktop
    }
}

// A window the quick bar showed stays open behind the desktop once the bar has closed: each modal
// road to it then fails, and the window stays as it was.
TEST_F(Navigation, AWindowTheQuickBarLeftOpenCannotBeOpenedModally)
{
    const struct {
        TImage* TForm16::*icon;
        const char* entry; // a desktop menu entry that opens the same window modally
        int shown;
    } cases[] = {
        {&TForm16::Image1, "ExploradordeDisco1", 10}, {&TForm16::Image3, "EditarunTexto1", 7},
        {&TForm16::Image6, "Configuracin1", 5},       {&TForm16::Image7, "ReproducirunVideo1", 8},
        {&TForm16::Image8, "VisordeImagenes1", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        inQuickBar(c.icon)([] {});
        ASSERT_TRUE(window(c.shown)->isVisible());
        EXPECT_EQ(errorBoxesDuring([&] { choose(c.entry); }),
                  QStringList{"Cannot make a visible window modal."});
        EXPECT_TRUE(window(c.shown)->isVisible());
        EXPECT_FALSE(window(c.shown)->isModalShowing());
        window(c.shown)->Hide();
    }
}

} // namespace
