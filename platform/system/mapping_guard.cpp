#include "platform/system/mapping_guard.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Everything the handler reads is set before a mapping is guarded and read with atomics only.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost{false};
};

std::array<Slot, 16> slots;
std::uintptr_t pageBytes = 0;
struct sigaction previous {};
std::once_flag installed;

// What would have happened without us: the handler before ours, or the default action, which
// ends the process once the handler returns.
void passOn(int signal, siginfo_t* info, void* context)
{
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else {
        std::signal(SIGBUS, SIG_DFL);
        std::raise(SIGBUS);
    }
}

// Zero-filled pages from the faulting one to the end of its guarded mapping; false when the address
// lies in none.
bool replaceLostPages(std::uintptr_t address)
{
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load();
        const std::uintptr_t end = slot.end.load();
        if (address < begin || address >= end) continue;
        const std::uintptr_t page = address & ~(pageBytes - 1);
        void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) return false;
        slot.lost.store(true);
        return true;
    }
    return false;
}

void onBusError(int signal, siginfo_t* info, void* context)
{
    // Only the kernel's own reports name a faulting address; a SIGBUS sent by a process does not.
    if (info->si_code > 0 && replaceLostPages(reinterpret_cast<std::uintptr_t>(info->si_addr))) return;
    passOn(signal, info, context);
}

// Installed once, on first use, over whatever handler the process had (kept in `previous`).
void installHandler()
{
    pageBytes = std::uintptr_t(sysconf(_SC_PAGESIZE));
    struct sigaction ours {};
    ours.sa_sigaction = onBusError;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGBUS, &ours, &previous);
}

} // namespace

MappingGuard::MappingGuard(const void* begin, std::size_t bytes)
{
    std::call_once(installed, installHandler);
    for (int i = 0; i < int(slots.size()); ++i) {
        bool free = false;
        if (!slots[i].taken.compare_exchange_strong(free, true)) continue;
        const auto at = reinterpret_cast<std::uintptr_t>(begin);
        slots[i].lost.store(false);
        slots[i].begin.store(at);
        slots[i].end.store(at + bytes);
        slot_ = i;
        return;
    }
}

MappingGuard::~MappingGuard()
{
    if (slot_ < 0) return;
    slots[slot_].end.store(0);
    slots[slot_].begin.store(0);
    slots[slot_].taken.store(false);
}

bool MappingGuard::lost() const
{
    return slot_ >= 0 && slots[slot_].lost.load();
}
