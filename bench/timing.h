#pragma once

#include <QByteArrayList>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// Timing for the benchmarks: medians, and a peer program's run from exec to exit.

using BenchClock = std::chrono::steady_clock;

inline double msSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds a program takes from exec to exit, its error output silenced; negative when it
// could not run or did not succeed.
inline double programMs(const QStringList& command)
{
    QByteArrayList encoded;
    std::vector<char*> argv;
    for (const QString& word : command)
        encoded << word.toLocal8Bit();
    for (QByteArray& word : encoded)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = BenchClock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid;
    const double ms = msSince(start);
    posix_spawn_file_actions_destroy(&quiet);
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}
