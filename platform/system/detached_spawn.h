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
