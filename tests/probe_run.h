#pragma once

// A child process run to measure what it costs: its time, its peak memory and what it printed.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

struct ProbeRun {
    QString printed;
    double seconds = 0;
    // The time its own code ran: unlike the wall time and the system time, not stretched by the
    // machine's other work, nor by how long the kernel takes to find the pages the child asks for.
    double userSeconds = 0;
    double megabytes = 0; // the child's peak resident memory (VmHWM), in millions of bytes
};

// Runs `program` with `arguments`; one still running after `giveUpSeconds` is stopped.
inline ProbeRun runProbe(const char* program, const QStringList& arguments, double giveUpSeconds)
{
    ProbeRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<QByteArray> words{QByteArray(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    int status = 0;
    rusage usage{};
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Read as it comes, so a child printing much never waits on a full pipe.
    QByteArray printed;
    const auto readPrinted = [&] {
        char piece[256];
        for (pollfd ready{out[0], POLLIN, 0};
             poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP));) {
            const ssize_t got = read(out[0], piece, sizeof piece);
            if (got <= 0) break;
            printed.append(piece, got);
        }
    };
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        readPrinted();
        if (elapsed() > giveUpSeconds) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = elapsed();
    run.userSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
    run.megabytes = double(usage.ru_maxrss) * 1024 / 1e6;
    readPrinted();
    close(out[0]);
    run.printed = QString::fromUtf8(printed);
    return run;
}
