#pragma once

#include <QByteArrayList>
#include <QStringList>
#include <sys/types.h>

// Starts the program at path argv[0] with argv as its arguments, detached from us: in a session of
// its own, parented to init (no zombie, nothing for us to wait for), with the environment and
// working directory inherited, /dev/null for its standard streams, no other descriptors of ours,
// and default signal handling. Each of `variables` ("NAME=value") is added to its environment, in
// place of ours of that name.
// Returns its pid as it was at start, or -1 when it could not be started (exec failure included).
pid_t spawnDetached(const QStringList& argv, const QByteArrayList& variables = {});

// As spawnDetached, with `input` (a descriptor of ours, which it may share) as the program's
// standard input in place of /dev/null: for a program that follows the shell through a pipe or
// socket, and lives as long as it will.
pid_t spawnDetachedReading(const QStringList& argv, int input);

// The longest that a program the shell starts for its own work, not one the user asked for, runs.
constexpr unsigned kOwnWorkSeconds = 30;

// Starts a program that does some of the shell's own work, as spawnDetached does, with a timer of
// its own (alarm) that ends it once it has run for kOwnWorkSeconds, whatever it waits for, even
// after the shell has ended. For programs that leave SIGALRM to its default action.
pid_t spawnOwnWork(const QStringList& argv);
