#include "platform/system/unfinished_work.h"

#include <shared_mutex>
#include <unistd.h>

namespace {

// Shared by the work under way, taken whole by the end. Never torn down: the end may come while
// the statics go.
std::shared_timed_mutex& underWay()
{
    static auto* const lock = new std::shared_timed_mutex;
    return *lock;
}

} // namespace

UnfinishedWork::UnfinishedWork()
{
    underWay().lock_shared();
}

UnfinishedWork::~UnfinishedWork()
{
    underWay().unlock_shared();
}

void endProcessAfterUnfinishedWork(int code, std::chrono::milliseconds longest)
{
    [[maybe_unused]] const bool finished = underWay().try_lock_for(longest);
    _exit(code);
}
