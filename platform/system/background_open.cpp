/*
 * Opens a file on a detached thread while the caller runs a nested event loop, so a slow open does
 * not stop painting or timers. Both sides share an Answer: the thread fills it under the mutex and
 * signals its eventfd, which ends the loop, as the deadline does. The caller then takes the
 * descriptor, or reports ETIMEDOUT.
 */
#include "platform/system/background_open.h"

#include "platform/system/regular_file.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// What the opening thread hands back. Whichever side lets go of it last closes what it holds, so a
// thread that answers after its caller stopped waiting closes the file it opened.
struct Answer {
    ~Answer()
    {
        if (descriptor >= 0) close(descriptor);
        if (ready >= 0) close(ready);
    }

    const int ready = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); // readable once answered
    std::mutex mutex;
    bool given = false;
    int descriptor = -1;
    int error = 0;
};

void waitForAnswer(const Answer& answer, QDeadlineTimer deadline)
{
    QEventLoop loop;
    // Nothing reads the eventfd, so it stays readable: an answer given before the loop starts
    // still ends it.
    QSocketNotifier answered(answer.ready, QSocketNotifier::Read);
    QObject::connect(&answered, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::milliseconds(deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

int openRegularFileInBackground(const QByteArray& pathOnDisk, QDeadlineTimer deadline, int& error)
{
    const auto answer = std::make_shared<Answer>();
    if (answer->ready < 0) {
        error = errno;
        return -1;
    }
    try {
        std::thread([answer, pathOnDisk] {
            const int descriptor = openRegularDescriptor(pathOnDisk, LeasedFile::WaitForHolder);
            // Saved before locking, which could change errno.
            const int openError = errno;
            const std::lock_guard lock(answer->mutex);
            answer->given = true;
            answer->descriptor = descriptor;
            answer->error = openError;
            eventfd_write(answer->ready, 1);
        }).detach();
    } catch (const std::system_error& failure) {
        error = failure.code().value();
        return -1;
    }
    waitForAnswer(*answer, deadline);
    // The flag decides, not what ended the loop: an answer arriving just at the deadline still
    // counts.
    const std::lock_guard lock(answer->mutex);
    if (!answer->given) {
        error = ETIMEDOUT;
        return -1;
    }
    error = answer->error;
    // Leaves -1 behind, so ~Answer does not close the descriptor the caller now owns.
    return std::exchange(answer->descriptor, -1);
}
