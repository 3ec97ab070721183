#include "platform/system/detached_spawn.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Between fork and exec only async-signal-safe calls: another thread may have held any lock
// (malloc's included) at the moment of the fork.

namespace {

// What the children send back through the report pipe: the program's pid once it is forked, or
// the errno that kept it from starting. Each report is one atomic pipe write.
struct Report {
    pid_t pid = 0;
    int error = 0;
};

void send(int fd, Report report) {
    while (write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void execProgram(char* const argv[], char* const envp[], int reportFd) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // exec resets handled signals but keeps ignored ones ignored (SIGPIPE, for one).
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &byDefault, nullptr);
    // The report pipe is close-on-exec; every other descriptor beyond the standard streams goes.
    close_range(3, reportFd - 1, 0);
    close_range(reportFd + 1, ~0U, 0);
    execve(argv[0], argv, envp);
    send(reportFd, {0, errno});
    _exit(127);
}

// The intermediate child: a new session, then the program in a child of it, then gone at once so
// the program is reparented to init.
[[noreturn]] void detach(char* const argv[], char* const envp[], int reportFd) {
    if (setsid() < 0) {
        send(reportFd, {0, errno});
        _exit(1);
    }
    // _Fork, not fork: atfork handlers are not async-signal-safe.
    const pid_t program = _Fork();
    if (program == 0) execProgram(argv, envp, reportFd);
    send(reportFd, program < 0 ? Report{0, errno} : Report{program, 0});
    _exit(0);
}

// Reads reports until every writer is gone: the intermediate child at its exit, the program at
// its exec.
Report collectReports(int fd) {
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

void reap(pid_t child) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

pid_t spawnDetached(const QStringList& argv) {
    if (argv.isEmpty()) return -1;
    QByteArrayList encoded;
    std::vector<char*> pointers;
    for (const QString& argument : argv)
        encoded.append(QFile::encodeName(argument));
    for (QByteArray& argument : encoded)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    char* const* const envp = environ;

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        detach(pointers.data(), envp, report[1]);
    }
    close(report[1]);
    Report result;
    if (child > 0) {
        result = collectReports(report[0]);
        reap(child);
    }
    close(report[0]);
    return child > 0 && result.pid > 0 && result.error == 0 ? result.pid : -1;
}
