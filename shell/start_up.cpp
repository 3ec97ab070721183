#include "shell/start_up.h"

#include "platform/app/application.h"
#include "platform/app/error_box.h"
#include "platform/app/session_bus.h"
#include "platform/app/session_end.h"
#include "platform/app/translations.h"
#include "platform/system/drives.h"
#include "platform/system/panel_watch.h"
#include "shell/drive_c_programs.h"
#include "shell/window_set.h"

void StartUp()
{
    connectSessionBusMeanwhile();
    Application->Title = QStringLiteral("Orvik - Brisal");
    loadTranslations();
    terminateOnSessionEnd();
    watchHiddenPanels();
    // A drive map that cannot be had whole is told once, before any window; the shell starts
    // with the drives it has.
    if (const QString& failure = DriveMap::instance().startUpFailure(); !failure.isEmpty())
        showErrorBox(failure);
    // Before the windows, so the home note finds its file on a new user's first start.
    seedDriveC(DriveMap::instance());
    CreateWindowSet();
}
