/*
 * Runs the command word typed into Edit1. Button1Click compares it with each row of a table and
 * calls the matching row's function, handing it the console and the panels found at the start of
 * the run; the functions act on the desktop, the panels, programs or other windows. A message
 * takes two steps: its command uncovers Edit2 and x2, and x2Click puts the text on the desktop.
 * Other windows are reached through global pointers such as Form1, so these must be set before a
 * command that uses them runs.
 */
#include "control/graphic_console.h"

#include "platform/app/application.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/graphics/colour.h"
#include "platform/system/launcher.h"
#include "platform/system/taskbar.h"
#include "shell/window_references.h"

TForm5* Form5 = nullptr;

namespace {

const QString kWaiting = QStringLiteral("Esperando Respuesta por parte de Orvik");

// A command word and what it does; the panels are those looked up at the start of the run.
struct Command {
    const char* word;
    // A plain function pointer, so a row's lambda can capture nothing: whatever it needs comes
    // through the two parameters or a global.
    void (*effects)(TForm5& console, const Taskbar& taskbar);
};

// Compared in this order, every one of them on every run.
const Command kCommands[] = {
    {"vls",
     [](TForm5& c, const Taskbar&) {
         c.Memo1->Clear();
         c.Memo1->Add("Ventana de trabajo borrada...");
     }},
    {"message",
     [](TForm5& c, const Taskbar&) {
         c.Edit2->show();
         c.Memo1->Clear();
         c.Memo1->Add("Show Message interface in Clock");
         c.x2->show();
     }},
    {"message=false",
     [](TForm5& c, const Taskbar&) {
         c.Edit2->hide();
         c.Memo1->Clear();
         c.Memo1->Add("Message Cancel");
         c.x2->hide();
         // Also takes down a message already put on the desktop, not just the entry field.
         Form1->Label2->hide();
     }},
    {"reloj",
     [](TForm5& c, const Taskbar&) {
         Form1->Label1->show();
         c.Memo1->Add("Reloj Active");
     }},
    {"reloj=false",
     [](TForm5& c, const Taskbar&) {
         Form1->Label1->hide();
         c.Memo1->Add("Reloj Cancel...");
     }},
    // Shown modally, the console closes once the run has returned; shown modelessly, at once.
    {"exit", [](TForm5& c, const Taskbar&) { c.Close(); }},
    {"inicio=false",
     [](TForm5& c, const Taskbar& taskbar) {
         hideTaskbar(taskbar);
         c.Memo1->Add("Menú var ok status = false");
         c.Memo1->Add("Menú var hide");
     }},
    {"inicio=true",
     [](TForm5& c, const Taskbar& taskbar) {
         showTaskbar(taskbar);
         c.Memo1->Add("Menú var ok status = true");
         c.Memo1->Add("Menú var visible show");
         // Asked for even when it looks active still: a panel may take the activation later on.
         Application->activateAboveModalWindows(c);
     }},
    {"winamp",
     [](TForm5& c, const Taskbar&) {
         LaunchProgram("C:\\ORVIK\\RMP3\\winamp.exe", 1);
         c.Memo1->Add("Llamando al Reproductor Winamp...");
         c.Memo1->Add(kWaiting);
     }},
    {"internet",
     [](TForm5& c, const Taskbar&) {
         LaunchProgram("C:\\ARCHIV~1\\INTERN~1\\iexplore.exe", 1);
         c.Memo1->Add("Llamando Servicios de Internet");
         c.Memo1->Add(kWaiting);
         c.Memo1->Add("Llamado a \"INTERNET EXPLORER\"");
     }},
    // The lines come first, so they show while the window is open.
    {"editor",
     [](TForm5& c, const Taskbar&) {
         c.Memo1->Add("Llamando procesador de palabras Orvik - Edit");
         c.Memo1->Add(kWaiting);
         // Returns only when the editor closes, so until then Button1Click is still inside its
         // loop and Edit1 still holds the word.
         Form7->ShowModal();
     }},
    {"explorer",
     [](TForm5& c, const Taskbar&) {
         c.Memo1->Add("Llamando al Explorador de disco...");
         c.Memo1->Add(kWaiting);
         Form10->ShowModal();
     }},
};

} // namespace

TForm5::TForm5()
    : TForm({.caption = "Consola de la terminal Grafica",
             .border = BorderStyle::Dialog,
             .place = {256, 163},
             .clientSize = {308, 124},
             .colour = clBlack})
{
    Edit1 = new TEdit(this, {8, 8, 209, 21});
    Button1 = new TButton(this, {224, 8, 75, 25}, QStringLiteral("&Ejecutar"));
    Button1->OnClick = [this] { Button1Click(); };
    Memo1 = new TMemo(this, {8, 32, 289, 89}, {});
    Memo1->setLook(clScrollBar, font(), clWindowText);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBar(true);
    // Created after Memo1 and so stacked above it: Memo1 covers y 32 to 121, and this field (32 to
    // 53) and x2 (56 to 73) lie within that.
    Edit2 = new TEdit(this, {8, 32, 273, 21});
    x2 = new TButton(this, {224, 56, 57, 17}, QStringLiteral("&Aceptar"));
    x2->OnClick = [this] { x2Click(); };
}

void TForm5::FormCreate()
{
    // The prompt is set here and not by the message command, so a later message starts from the
    // text last left in the field.
    Edit2->setText(QStringLiteral("Insert you Message"));
    Edit2->hide();
    Edit1->clear();
    Memo1->Clear();
    x2->hide();
}

void TForm5::Button1Click()
{
    const Taskbar taskbar = findTaskbar();
    bool noMatch = true;
    for (const Command& command : kCommands) {
        // The whole text must match, case and blanks included: "message" does not also run
        // "message=false", and "Exit" matches no row and ends in "Comando Incorrecto".
        if (Edit1->text() != QString::fromUtf8(command.word)) continue;
        command.effects(*this, taskbar);
        noMatch = false;
    }
    if (noMatch) Memo1->Add(QStringLiteral("Comando Incorrecto"));
    // Cleared after the loop, since each row reads the field afresh; clearing it earlier would
    // leave the later rows an empty text to compare.
    Edit1->clear();
}

void TForm5::x2Click()
{
    Form1->Label2->show();
    Form1->Label2->setCaption(Edit2->text());
    x2->hide();
    Edit2->hide();
}
