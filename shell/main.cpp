#include "platform/app/application.h"
#include "platform/app/guard.h"
#include "platform/system/panel_watch.h"
#include "shell/start_up.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    TApplication application;
    // Start-up's own failures are shown and it goes on; only a window that cannot be built at all
    // ends the shell, once the box has said why.
    if (!guarded(StartUp)) return 1;
    const int code = Application->Run();
    // Closed by the desktop, whose exit companion shows the panels; a signal showed them already.
    leaveHiddenPanelsAsTheyAre();
    return code;
}
