// Every gui test program runs on offscreen Qt with its own world in a temporary folder.
#include "platform/system/drives.h"

#include <QApplication>
#include <QFile>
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
    // Nor the real sound card: with no sound server and the system's sinks set aside, media play into
    // no audio device, in real time.
    qputenv("PULSE_SERVER", ("unix:" + home.path() + "/no-sound-server").toUtf8());
    qputenv("GST_PLUGIN_FEATURE_RANK", "pulsesink:NONE,alsasink:NONE,jackaudiosink:NONE,pipewiresink:NONE");
    // Drive C as a first start makes it, with the home note every window set reads at start-up:
    // without one, each would show an error box.
    DriveMap::instance();
    QFile note(home.path() + "/drives/c/orvik/md.kk");
    if (!note.open(QIODevice::WriteOnly) || note.write("Nota de prueba\r\n") < 0) return 1;
    note.close();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
