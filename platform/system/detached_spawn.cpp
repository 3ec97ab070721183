#include "platform/system/detached_spawn.h"

#include "platform/system/disk_names.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The children are made with clone(CLONE_VM | CLONE_VFORK), as posix_spawn does: a plain fork
// copies the page tables of the whole shell, which made a start take several milliseconds. They
// run in our memory, on stacks of their own, while we wait suspended; until exec they make only
// async-signal-safe calls and change no memory but errno.

namespace {

// What the children send back through the report pipe: the program's pid once it exists, or the
// errno that kept it from starting. Each report is one atomic pipe write.
struct Report {
    pid_t pid = 0;
    int error = 0;
};

struct Start {
    char* const* argv;
    char* const* envp;
    int reportFd;
    int nullFd;            // the program's standard streams
    char* programStack;    // top of the stack the program runs on until exec
    unsigned lifetime = 0; // seconds until the program is ended, or 0 for as long as it runs
    int inputFd = -1;      // its standard input in place of nullFd, when given
};

// Plenty for the few calls made before exec.
constexpr size_t stackSize = 64 * 1024;

void send(int fd, Report report)
{
    while (write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

int execProgram(void* argument)
{
    const Start& start = *static_cast<const Start*>(argument);
    // Our handlers must not run here, and exec keeps ignored signals ignored (SIGPIPE, for one).
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Standard streams of its own, as a program with a console of its own has: ours may be a
    // pipe that closes when the shell ends, and writing to it then would kill the program.
    // The input goes first, in case it is one of the descriptors the others replace.
    if (start.inputFd == 0)
        fcntl(0, F_SETFD, 0); // kept through exec
    else
        dup2(start.inputFd >= 0 ? start.inputFd : start.nullFd, 0);
    for (int stream = 1; stream < 3; ++stream)
        dup2(start.nullFd, stream);
    // The report pipe is close-on-exec; every other descriptor beyond the standard streams goes.
    close_range(3, start.reportFd - 1, 0);
    close_range(start.reportFd + 1, ~0U, 0);
    // A timer the program keeps through exec.
    if (start.lifetime > 0) alarm(start.lifetime);
    execve(start.argv[0], start.argv, start.envp);
    send(start.reportFd, {0, errno});
    _exit(127);
}

// The intermediate child: a new session, then the program in a child of it, then gone at once so
// the program is reparented to init.
int detach(void* argument)
{
    Start& start = *static_cast<Start*>(argument);
    if (setsid() < 0) {
        send(start.reportFd, {0, errno});
        _exit(1);
    }
    const pid_t program = clone(execProgram, start.programStack, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    send(start.reportFd, program < 0 ? Report{0, errno} : Report{program, 0});
    _exit(0);
}

// Reads reports until every writer is gone: the intermediate child at its exit, the program at
// its exec.
Report collectReports(int fd)
{
    Report collected;
    Report report;
    for (;;) {
        const ssize_t got = read(fd, &report, sizeof report);
        if (got < 0 && errno == EINTR) continue;
        if (got != ssize_t(sizeof report)) return collected;
        if (report.pid != 0) collected.pid = report.pid;
        if (report.error != 0) collected.error = report.error;
    }
}

// Our environment with `variables` in place of ours of their names; points into both.
std::vector<char*> environmentWith(QByteArrayList& variables)
{
    std::vector<char*> entries;
    for (char** entry = environ; *entry; ++entry) {
        const bool replaced =
            std::any_of(variables.cbegin(), variables.cend(), [&](const QByteArray& variable) {
                const qsizetype nameAndSign = variable.indexOf('=') + 1;
                return nameAndSign > 0 && std::strncmp(*entry, variable.constData(), nameAndSign) == 0;
            });
        if (!replaced) entries.push_back(*entry);
    }
    for (QByteArray& variable : variables)
        entries.push_back(variable.data());
    entries.push_back(nullptr);
    return entries;
}

void reap(pid_t child)
{
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

pid_t spawn(const QStringList& argv, const QByteArrayList& variables, unsigned lifetime, int input)
{
    if (argv.isEmpty()) return -1;
    QByteArrayList encoded;
    std::vector<char*> pointers;
    for (const QString& argument : argv)
        encoded.append(nameOnDisk(argument));
    for (QByteArray& argument : encoded)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    QByteArrayList added = variables;
    std::vector<char*> environment = environmentWith(added);
    const std::unique_ptr<char[]> stacks(new char[2 * stackSize]);

    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0) return -1;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(nullFd);
        return -1;
    }
    Start start{pointers.data(), environment.data(), report[1], nullFd, stacks.get() + 2 * stackSize};
    start.lifetime = lifetime;
    start.inputFd = input;
    // No handler of ours may run in the children while they share our memory.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    const pid_t child = clone(detach, stacks.get() + stackSize, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(report[1]);
    Report result;
    if (child > 0) {
        result = collectReports(report[0]);
        reap(child);
    }
    close(report[0]);
    close(nullFd);
    return child > 0 && result.pid > 0 && result.error == 0 ? result.pid : -1;
}

} // namespace

pid_t spawnDetached(const QStringList& argv, const QByteArrayList& variables)
{
    return spawn(argv, variables, 0, -1);
}

pid_t spawnDetachedReading(const QStringList& argv, int input)
{
    return spawn(argv, {}, 0, input);
}

pid_t spawnOwnWork(const QStringList& argv)
{
    return spawn(argv, {}, kOwnWorkSeconds, -1);
}
