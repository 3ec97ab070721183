// The graphic console with the real window set: every command word and wrong ones, what each
// writes in the output and does to the desktop, its two ways of closing, a failed opening, and
// the message put on the desktop.
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/window_set_start.h"
#include "tests/gui/modal_helper.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// What of the desktop and the console a command may change.
struct Look {
    bool clock;   // the desktop's clock line shows
    bool message; // the desktop's message line shows
    bool entry;   // the console's message entry and "&Aceptar" show
    bool operator==(const Look&) const = default;
};

void PrintTo(const Look& l, std::ostream* out)
{
    *out << "{clock " << l.clock << ", message " << l.message << ", entry " << l.entry << "}";
}

class GraphicConsole : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        startWindowSet();
    }

    static void setLook(const Look& look)
    {
        Form1->Label1->setVisible(look.clock);
        Form1->Label2->setVisible(look.message);
        Form5->Edit2->setVisible(look.entry);
        Form5->x2->setVisible(look.entry);
    }
    static Look look()
    {
        EXPECT_EQ(Form5->Edit2->isHidden(), Form5->x2->isHidden()) << "entry and button go together";
        return {!Form1->Label1->isHidden(), !Form1->Label2->isHidden(), !Form5->Edit2->isHidden()};
    }
    static void run(const QString& command)
    {
        Form5->Edit1->setText(command);
        QTest::mouseClick(Form5->Button1, Qt::LeftButton);
    }
    // The output's lines; each added line ends in a line break, so the last one is empty.
    static QStringList output(const QStringList& lines) { return lines + QStringList{""}; }

    // A program at a Windows path on drive C that notes its runs in the log.
    void placeProgram(const QString& folder, const QString& name)
    {
        DriveMap& drives = DriveMap::instance();
        drives.ensureCreated();
        // Made where the path already leads, so that no twin folder differing in case appears.
        QString linuxFolder = drives.resolve(folder).value_or(QString());
        if (linuxFolder.isEmpty()) {
            linuxFolder = *drives.target(u'c') + QString(folder).remove(0, 2).replace('\\', '/');
            ASSERT_TRUE(QDir().mkpath(linuxFolder));
        }
        QFile program(linuxFolder + "/" + name);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QString("#!/bin/sh\necho %1 >> '%2'\n").arg(name, log.filePath("runs")).toUtf8());
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString runs() const
    {
        QFile file(log.filePath("runs"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir log;
};

TEST_F(GraphicConsole, StartsEmptyWithTheMessageEntryPresetAndHiddenOverTheOutput)
{
    const QList<QWidget*> inOrder = {Form5->Edit1, Form5->Button1, Form5->Memo1, Form5->Edit2, Form5->x2};
    EXPECT_EQ(Form5->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), inOrder)
        << "creation order, so z-order and tab order";
    EXPECT_EQ(Form5->Edit1->text(), "");
    EXPECT_EQ(Form5->Memo1->Lines(), QStringList());
    EXPECT_EQ(Form5->Edit2->text(), "Insert you Message");
    EXPECT_TRUE(Form5->Edit2->isHidden());
    EXPECT_TRUE(Form5->x2->isHidden());

    // Once shown, the message entry and "&Aceptar" lie over the output.
    Form5->Show();
    run("message");
    EXPECT_EQ(Form5->childAt(10, 34), Form5->Edit2);
    EXPECT_EQ(Form5->childAt(230, 60), Form5->x2);
    EXPECT_TRUE(Form5->Memo1->editor()->isReadOnly());
    Form5->Close();
}

TEST_F(GraphicConsole, EachCommandWritesItsLinesAndChangesWhatItNamesOnly)
{
    struct Case {
        QString command;
        Look before;
        QStringList output; // after the run, from one earlier line "antes"
        Look after;
        bool consoleShown = true;
        QString started = {}; // the program it starts
        TForm* opens = nullptr;
    };
    const Look all{true, true, true}, clockOnly{true, false, false}, none{false, false, false};
    const Look clockAndEntry{true, false, true};
    const Case cases[] = {
        {"vls", all, {"Ventana de trabajo borrada..."}, all},
        {"message", clockOnly, {"Show Message interface in Clock"}, clockAndEntry},
        {"message=false", all, {"Message Cancel"}, clockOnly},
        {"message=false", clockOnly, {"Message Cancel"}, clockOnly}, // no message ever shown
        {"reloj", none, {"antes", "Reloj Active"}, clockOnly},
        {"reloj", clockOnly, {"antes", "Reloj Active"}, clockOnly},
        {"reloj=false", all, {"antes", "Reloj Cancel..."}, {false, true, true}},
        {"exit", all, {"antes"}, all, false},
        {"inicio=false", all, {"antes", "Menú var ok status = false", "Menú var hide"}, all},
        {"inicio=true", all, {"antes", "Menú var ok status = true", "Menú var visible show"}, all},
        {"winamp",
         all,
         {"antes", "Llamando al Reproductor Winamp...", "Esperando Respuesta por parte de Orvik"},
         all,
         true,
         "winamp.exe"},
        {"internet",
         all,
         {"antes", "Llamando Servicios de Internet", "Esperando Respuesta por parte de Orvik",
          "Llamado a \"INTERNET EXPLORER\""},
         all,
         true,
         "iexplore.exe"},
        {"editor",
         all,
         {"antes", "Llamando procesador de palabras Orvik - Edit", "Esperando Respuesta por parte de Orvik"},
         all,
         true,
         {},
         Form7},
        {"explorer",
         all,
         {"antes", "Llamando al Explorador de disco...", "Esperando Respuesta por parte de Orvik"},
         all,
         true,
         {},
         Form10},
        // Compared whole, case and blanks counting.
        {"", all, {"antes", "Comando Incorrecto"}, all},
        {"VLS", all, {"antes", "Comando Incorrecto"}, all},
        {"Vls", all, {"antes", "Comando Incorrecto"}, all},
        {" vls", all, {"antes", "Comando Incorrecto"}, all},
        {"vls ", all, {"antes", "Comando Incorrecto"}, all},
        {"message=", clockOnly, {"antes", "Comando Incorrecto"}, clockOnly},
        {"Exit", all, {"antes", "Comando Incorrecto"}, all},
        {"inicio", all, {"antes", "Comando Incorrecto"}, all},
    };
    placeProgram("C:\\ORVIK\\RMP3", "winamp.exe");
    placeProgram("C:\\Archivos de programa\\Internet Explorer", "iexplore.exe");
    QString startedSoFar;
    for (const Case& c : cases) {
        SCOPED_TRACE(("command \"" + c.command + "\"").toStdString());
        Form5->Show();
        setLook(c.before);
        Form1->Label2->setCaption("mensaje");
        Form5->Memo1->Clear();
        Form5->Memo1->Add("antes");
        TForm* opened = nullptr;
        QStringList outputWhileOpen;
        if (c.opens)
            onNextModal([&](QWidget* top) {
                opened = qobject_cast<TForm*>(top);
                outputWhileOpen = Form5->Memo1->Lines();
                opened->Close();
            });

        run(c.command);

        EXPECT_EQ(Form5->Memo1->Lines(), output(c.output));
        EXPECT_EQ(look(), c.after);
        EXPECT_EQ(Form1->Label2->Caption(), "mensaje");
        EXPECT_EQ(Form5->isVisible(), c.consoleShown);
        EXPECT_EQ(Form5->Edit1->text(), "") << "emptied after every run";
        EXPECT_EQ(opened, c.opens);
        if (c.opens) {
            EXPECT_EQ(outputWhileOpen, output(c.output)) << "the lines come before the window";
            EXPECT_FALSE(c.opens->isVisible());
        }
        if (!c.started.isEmpty()) {
            startedSoFar += c.started + "\n";
            EXPECT_TRUE(QTest::qWaitFor([&] { return runs() == startedSoFar; }, 3000)) << runs().toStdString();
        }
    }
    settle(200);
    EXPECT_EQ(runs(), "winamp.exe\niexplore.exe\n") << "each started once, by its own word only";
}

TEST_F(GraphicConsole, ExitClosesAModalShowingOnceTheRunReturnsAndAModelessOneAtOnce)
{
    // Modal: the run goes on to its end, then the console closes and its opener carries on.
    Form5->Memo1->setLines({"de antes"});
    bool shownDuringTheRun = false;
    onNextModal([&](QWidget*) {
        run("exit");
        shownDuringTheRun = Form5->isVisible();
        EXPECT_EQ(Form5->Edit1->text(), "");
    });
    EXPECT_EQ(Form5->ShowModal(), 2);
    EXPECT_TRUE(shownDuringTheRun);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(Form5->Memo1->Lines(), QStringList{"de antes"}) << "no line added";

    // Reopened, it shows the same output.
    QStringList reopened;
    onNextModal([&](QWidget*) {
        reopened = Form5->Memo1->Lines();
        Form5->Close();
    });
    Form5->ShowModal();
    EXPECT_EQ(reopened, QStringList{"de antes"});

    // Modeless: hidden by the time the run is over, the entry emptied all the same.
    Form5->Show();
    run("exit");
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(Form5->Edit1->text(), "");
    EXPECT_EQ(Form5->Memo1->Lines(), QStringList{"de antes"});
}

TEST_F(GraphicConsole, OpeningAWindowAlreadyShownFailsAndKeepsTheCommandInTheEntry)
{
    struct Case {
        QString command;
        TForm* window;
        QString firstLine;
    };
    const Case cases[] = {
        {"editor", Form7, "Llamando procesador de palabras Orvik - Edit"},
        {"explorer", Form10, "Llamando al Explorador de disco..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        c.window->Show();
        Form5->Show();
        Form5->Memo1->Clear();
        ErrorBoxSeen seen;
        onNextModal([&](QWidget*) {
            seen = errorBoxOnTop();
            acceptErrorBox();
        });
        run(c.command);
        EXPECT_EQ(seen.text, "Cannot make a visible window modal.");
        EXPECT_EQ(Form5->Memo1->Lines(), output({c.firstLine, "Esperando Respuesta por parte de Orvik"}));
        EXPECT_EQ(Form5->Edit1->text(), c.command);
        EXPECT_TRUE(c.window->isVisible()) << "left as it was";
        EXPECT_TRUE(Form5->isVisible());
        EXPECT_TRUE(Form5->isEnabled());

        // Still usable: the next run goes as any other.
        run("vls");
        EXPECT_EQ(Form5->Memo1->Lines(), output({"Ventana de trabajo borrada..."}));
        c.window->Close();
        Form5->Close();
    }
}

TEST_F(GraphicConsole, AceptarPutsTheMessageOnTheDesktopAndTheEntryKeepsWhatWasTyped)
{
    Form5->Show();
    Form5->Edit1->setText("a medias");

    struct Step {
        QString typed;  // what the message entry holds before "&Aceptar"
        QString preset; // what it shows when "message" shows it
    };
    const Step steps[] = {
        {"Insert you Message", "Insert you Message"}, // untouched, the preset goes to the desktop
        {"Hola & adios  ", "Insert you Message"},
        {"", "Hola & adios  "}, // an empty message line
        {"otra vez", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed.toStdString());
        run("message");
        EXPECT_EQ(Form5->Edit2->text(), s.preset);
        if (s.typed != s.preset) {
            Form5->Edit2->clear();
            QTest::keyClicks(Form5->Edit2, s.typed);
        }
        Form5->Edit1->setText("a medias");
        QTest::mouseClick(Form5->x2, Qt::LeftButton);

        EXPECT_FALSE(Form1->Label2->isHidden());
        EXPECT_EQ(Form1->Label2->Caption(), s.typed);
        EXPECT_TRUE(Form5->Edit2->isHidden());
        EXPECT_TRUE(Form5->x2->isHidden());
        EXPECT_EQ(Form5->Edit2->text(), s.typed);
        EXPECT_EQ(Form5->Memo1->Lines(), output({"Show Message interface in Clock"})) << "output untouched";
        EXPECT_EQ(Form5->Edit1->text(), "a medias") << "command entry untouched";
    }

    // What shows outlasts a closing: after "message" the entry and "&Aceptar" are there again.
    run("message");
    Form5->Close();
    Form5->Show();
    EXPECT_FALSE(Form5->Edit2->isHidden());
    EXPECT_FALSE(Form5->x2->isHidden());
    EXPECT_EQ(Form5->Edit2->text(), "otra vez");
    Form5->Close();
}

} // namespace
