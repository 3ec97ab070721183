// The power requests on a private bus with the stand-in login manager: what reaches it, and that
// the caller never waits, whether the manager answers, refuses or stays silent, or the bus is
// missing or hung.
#include "platform/system/power_requests.h"
#include "tests/private_bus.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void useBus(const QString& address)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
}

// How long `request` kept the caller, in milliseconds.
qint64 timed(void (*request)())
{
    QElapsedTimer clock;
    clock.start();
    request();
    return clock.elapsed();
}

TEST(PowerRequests, ReachTheLoginManagerWithoutInteractionWhateverItAnswers)
{
    PrivateBus bus;
    useBus(bus.address());
    for (const char* answer : {"", "--refuse", "--silent"}) {
        SCOPED_TRACE(answer);
        StandInLogin login(bus.address(), answer);
        EXPECT_LT(timed(requestPowerOff), 50);
        ASSERT_TRUE(login.waitForRequests(1));
        EXPECT_LT(timed(requestReboot), 50);
        ASSERT_TRUE(login.waitForRequests(2));
        EXPECT_EQ(login.requests(), QStringList({"PowerOff(false)", "Reboot(false)"}));
    }
}

TEST(PowerRequests, AMissingBusIsQuietAndABusThatComesUpLaterIsUsed)
{
    QTemporaryDir dir;
    const QString address = "unix:path=" + dir.filePath("bus");
    useBus(address);
    EXPECT_LT(timed(requestPowerOff), 50);
    QThread::msleep(200); // the request has failed by now

    PrivateBus bus(address);
    StandInLogin login(bus.address());
    requestReboot();
    ASSERT_TRUE(login.waitForRequests(1));
    QThread::msleep(200);
    EXPECT_EQ(login.requests(), QStringList({"Reboot(false)"})) << "the failed request is not sent again";
}

// A socket that takes connections and never says a word.
int hungBus(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where = {};
    where.sun_family = AF_UNIX;
    qstrncpy(where.sun_path, path.toLocal8Bit().constData(), sizeof where.sun_path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST(PowerRequests, AHungBusDoesNotKeepTheCaller)
{
    QTemporaryDir dir;
    const int fd = hungBus(dir.filePath("hung"));
    ASSERT_GE(fd, 0);
    useBus("unix:path=" + dir.filePath("hung"));
    EXPECT_LT(timed(requestPowerOff), 50);
    EXPECT_LT(timed(requestReboot), 50) << "nor the next request";
    QThread::msleep(200);
    close(fd); // the requests waiting on it fail and their senders end
}

} // namespace
