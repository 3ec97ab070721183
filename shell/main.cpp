#include "platform/app/application.h"
#include "platform/app/session_end.h"
#include "platform/app/translations.h"
#include "platform/system/drives.h"
#include "shell/window_set.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    TApplication application;
    Application->Title = QStringLiteral("Orvik - Brisal");
    loadTranslations();
    terminateOnSessionEnd();
    DriveMap::instance();
    CreateWindowSet();
    return Application->Run();
}
