// The shell's window set driven line by line from standard input, to test showing windows under
// a real window manager. Each line runs as a handler would, through the handler guard:
//   modal N | show N | close N      FormN->ShowModal() / Show() / Close()
//   fail TEXT                       a failure with that message
//   cd PATH                         enter a folder, as a folder list does
//   launch COMMAND LINE             LaunchProgram(COMMAND LINE, 1), printing "started RESULT"
//   dialog picture|font|colour      one of the platform's dialogs, run modally
// After each one it prints "done LINE".
#include "platform/app/application.h"
#include "platform/app/failure.h"
#include "platform/app/form.h"
#include "platform/dialogs/colour_dialog.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/picture_dialog.h"
#include "platform/system/drives.h"
#include "platform/system/launcher.h"
#include "shell/start_up.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

void runDialog(const QString& kind)
{
    if (kind == "picture")
        PictureDialog().Execute();
    else if (kind == "font")
        FontDialog(QFont(), Qt::black).Execute();
    else if (kind == "colour")
        ColourDialog(Qt::black).Execute();
}

void runCommand(const QString& line)
{
    const QString verb = line.section(' ', 0, 0);
    const QString rest = line.section(' ', 1);
    TForm* form = rest.toInt() >= 1 && rest.toInt() <= 16 ? Application->Forms()[rest.toInt() - 1] : nullptr;
    guarded([&] {
        if (verb == "modal" && form)
            form->ShowModal();
        else if (verb == "show" && form)
            form->Show();
        else if (verb == "close" && form)
            form->Close();
        else if (verb == "fail")
            throw Failure(rest);
        else if (verb == "cd")
            DriveMap::instance().setCurrentDirectory(rest);
        else if (verb == "launch")
            std::printf("started %d\n", LaunchProgram(rest, 1));
        else if (verb == "dialog")
            runDialog(rest);
    });
    std::printf("done %s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    TApplication application;
    StartUp();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        // Each command runs from the loop, so a modal showing's nested loop keeps taking input.
        for (const QString& line : QString::fromUtf8(buffer, int(n)).split('\n', Qt::SkipEmptyParts))
            QTimer::singleShot(0, [line] { runCommand(line); });
    });
    return Application->Run();
}
