// Every gui test program runs on offscreen Qt with its own world in a temporary folder.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ORVIK_HOME", home.path().toUtf8());
    // Qt's file and colour dialogs keep their settings in the user's configuration folder.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // Nothing started from a test may reach the real screen or the real system bus.
    qunsetenv("DISPLAY");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + home.path() + "/no-system-bus").toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
