// The power requests on a private bus with the stand-in login manager: what reaches it, and that
// the caller never waits, whether the manager answers, refuses or stays silent, or the bus is
// missing or hung, and that no sender outlives its time on a hung bus.
#include "platform/system/detached_spawn.h"
#include "platform/system/power_requests.h"
#include "tests/private_bus.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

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

// The process behind the next connection to a listening socket, as a pidfd, or -1 when none
// comes within five seconds. The connection stays open, unanswered.
int nextCaller(int listening, std::vector<int>& connections)
{
    pollfd waiting{listening, POLLIN, 0};
    if (poll(&waiting, 1, 5000) != 1) return -1;
    connections.push_back(accept4(listening, nullptr, nullptr, SOCK_CLOEXEC));
    ucred caller{};
    socklen_t size = sizeof caller;
    if (getsockopt(connections.back(), SOL_SOCKET, SO_PEERCRED, &caller, &size) != 0) return -1;
    return int(syscall(SYS_pidfd_open, caller.pid, 0));
}

// Whether the process ends within `ms`.
bool endsWithin(int pidfd, qint64 ms)
{
    pollfd process{pidfd, POLLIN, 0};
    return poll(&process, 1, int(std::max<qint64>(ms, 0))) == 1;
}

// The senders wait on the bus, but not past the limit on the shell's own work; a program started
// for the user is not held to it.
TEST(PowerRequests, AHungBusKeepsNeitherTheCallerNorTheSenderPastTheLimit)
{
    QTemporaryDir dir;
    const int bus = hungBus(dir.filePath("hung"));
    ASSERT_GE(bus, 0);
    useBus("unix:path=" + dir.filePath("hung"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_LT(timed(requestPowerOff), 50);
    EXPECT_LT(timed(requestReboot), 50) << "nor the next request";
    const int userProgram = int(syscall(SYS_pidfd_open, spawnDetached({"/bin/sleep", "120"}), 0));
    ASSERT_GE(userProgram, 0);

    std::vector<int> connections;
    const int senders[] = {nextCaller(bus, connections), nextCaller(bus, connections)};
    constexpr qint64 limit = kOwnWorkSeconds * 1000;
    for (const int sender : senders) {
        ASSERT_GE(sender, 0) << "each request connects to the bus";
        EXPECT_FALSE(endsWithin(sender, limit - 1000 - clock.elapsed())) << "the bus holds it";
    }
    for (const int sender : senders)
        EXPECT_TRUE(endsWithin(sender, limit + 1000 - clock.elapsed())) << "gone once its time is up";
    EXPECT_FALSE(endsWithin(userProgram, 0));

    syscall(SYS_pidfd_send_signal, userProgram, SIGKILL, nullptr, 0);
    for (const int fd : connections)
        close(fd);
    for (const int fd : {senders[0], senders[1], userProgram, bus})
        close(fd);
}

} // namespace
