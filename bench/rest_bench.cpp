// The shell at rest, on a private X session: the CPU it takes with only the clock ticking, and its
// memory once every window has been opened and closed, against its idle figure.
#include "bench/process_memory.h"
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

// CPU time of all the process's threads so far, in nanoseconds (scheduler statistics).
double cpuNs(qint64 pid)
{
    double total = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(task));
        if (stat.open(QIODevice::ReadOnly)) total += stat.readAll().split(' ').value(0).toDouble();
    }
    return total;
}

// Sends a line to the driven shell and waits for its answer.
bool command(QProcess& driver, const QByteArray& line)
{
    driver.write(line + '\n');
    const QByteArray done = "done " + line;
    QByteArray seen;
    return waitFor([&] {
        driver.waitForReadyRead(50);
        seen += driver.readAllStandardOutput();
        return seen.contains(done);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SHELL SHELL_DRIVER\n", argv[0]);
        return 2;
    }
    XSession x;
    constexpr int kIdleSeconds = 10;
    QProcess& shell = x.start(argv[1]);
    if (!shell.waitForStarted()) return 1;
    QThread::sleep(2);
    const double before = cpuNs(shell.processId());
    QThread::sleep(kIdleSeconds);
    const double idlePercent = (cpuNs(shell.processId()) - before) / (kIdleSeconds * 1e9) * 100;
    std::printf("idle CPU with the clock ticking (%d s): %.3f %% of a core (goal < 0.1 %%)\n", kIdleSeconds,
                idlePercent);
    shell.terminate();
    shell.waitForFinished();

    QProcess& driver = x.start(argv[2]);
    if (!driver.waitForStarted() || !command(driver, "cd C:\\")) return 1;
    QThread::msleep(1000);
    const double idleMb = processMemoryMb(driver.processId(), "VmRSS:");
    for (int window = 2; window <= 16; ++window) {
        if (!command(driver, "show " + QByteArray::number(window))) return 1;
        QThread::msleep(300); // drawn
        if (!command(driver, "close " + QByteArray::number(window))) return 1;
    }
    QThread::msleep(1000);
    const double afterMb = processMemoryMb(driver.processId(), "VmRSS:");
    std::printf("memory (VmRSS): idle %.1f MB, after opening and closing every window once %.1f MB, %+.1f MB "
                "(goal <= 20 MB)\n",
                idleMb, afterMb, afterMb - idleMb);
    return 0;
}
