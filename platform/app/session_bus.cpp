/*
 * Opens the shared session-bus connection on a short-lived thread whose object deletes itself once
 * finished.
 */
#include "platform/app/session_bus.h"

#include <QDBusConnection>
#include <QThread>

void connectSessionBusMeanwhile()
{
    QThread* connecting = QThread::create([] { QDBusConnection::sessionBus(); });
    QObject::connect(connecting, &QThread::finished, connecting, &QObject::deleteLater);
    connecting->start();
}
