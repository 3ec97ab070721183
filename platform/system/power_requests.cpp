#include "platform/system/power_requests.h"

#include "platform/system/detached_spawn.h"

#include <QStandardPaths>

namespace {

// Not sent from within the shell: connecting to a bus blocks until the bus answers, which a hung
// bus never does, and the shell could then neither go on nor end. Nor does the sender wait on
// such a bus for ever (it waits even with a reply timeout, which only counts once connected).
void request(const QString& method)
{
    const QString sender = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (sender.isEmpty()) return;
    spawnOwnWork({sender, QStringLiteral("--system"), QStringLiteral("--type=method_call"),
                  QStringLiteral("--dest=org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                  "org.freedesktop.login1.Manager." + method, QStringLiteral("boolean:false")});
}

} // namespace

void requestPowerOff()
{
    request(QStringLiteral("PowerOff"));
}

void requestReboot()
{
    request(QStringLiteral("Reboot"));
}
