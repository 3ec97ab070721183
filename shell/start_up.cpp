#include "shell/start_up.h"

#include "platform/app/application.h"
#include "platform/app/session_end.h"
#include "platform/app/translations.h"
#include "platform/system/drives.h"
#include "shell/window_set.h"

void StartUp()
{
    Application->Title = QStringLiteral("Orvik - Brisal");
    loadTranslations();
    terminateOnSessionEnd();
    DriveMap::instance();
    CreateWindowSet();
}
