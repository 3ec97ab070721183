#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

// Opens what a path (as the disk spells it) names when it is a regular file, as openRegularDescriptor
// does, waiting for a lease's holder, on a thread of its own: this thread runs its event loop
// meanwhile, user input held back, until the answer comes or the deadline passes. A file system that
// never answers holds only that thread, which is left behind and closes what it opens late.
// The descriptor; -1 otherwise, with `error` the open's errno, ENXIO for what is not a regular file,
// or ETIMEDOUT for no answer by the deadline.
int openRegularFileInBackground(const QByteArray& pathOnDisk, QDeadlineTimer deadline, int& error);
