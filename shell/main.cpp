#include "platform/app/application.h"
#include "shell/start_up.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    TApplication application;
    StartUp();
    return Application->Run();
}
