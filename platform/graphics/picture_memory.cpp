#include "platform/graphics/picture_memory.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

// Longer than background work takes on the largest picture that fits: its decode and its drawing.
constexpr auto kLongestWait = std::chrono::seconds(3);

struct Account {
    std::mutex lock;
    std::condition_variable changed;
    std::int64_t held = 0;
    int backgroundWorkRunning = 0;
    // The loan that borrows now, if any: `lent` of the bytes held are kept for its thread, `drawn`
    // of them taken by its load.
    const MemoryLoan* loan = nullptr;
    std::int64_t lent = 0;
    std::int64_t drawn = 0;
};

// Never torn down: pictures held by static objects give their memory back at exit.
Account& account()
{
    static auto* const shared = new Account;
    return *shared;
}

thread_local bool inBackgroundWork = false;
// The loan of the load running on this thread, once it may borrow.
thread_local MemoryLoan* threadLoan = nullptr;

// What this thread's picture work may have, the account locked: what is free, and what is left of
// a share lent to its load.
std::int64_t freeHere()
{
    const Account& a = account();
    const std::int64_t unlent = threadLoan && a.loan == threadLoan ? a.lent - a.drawn : 0;
    return kPictureMemoryBytes - a.held + unlent;
}

bool fitsHere(std::int64_t bytes)
{
    return bytes >= 0 && bytes <= freeHere();
}

// Gives back `bytes`, the account locked: into a share lent, as far as its load drew on it.
void giveBack(std::int64_t bytes)
{
    Account& a = account();
    const std::int64_t refilled = a.loan ? std::min(bytes, a.drawn) : 0;
    a.drawn -= refilled;
    a.held -= bytes - refilled;
    a.changed.notify_all();
}

bool roomFor(std::unique_lock<std::mutex>& lock, std::int64_t bytes, bool mayWait)
{
    Account& a = account();
    // More than the whole could never fit, whatever is given back.
    if (bytes < 0 || bytes > kPictureMemoryBytes) return false;
    if (fitsHere(bytes)) return true;
    if (threadLoan) {
        MemoryLoan* const loan = threadLoan;
        const std::int64_t needed = bytes - freeHere();
        lock.unlock();
        loan->borrow(needed);
        lock.lock();
    }
    if (mayWait && !inBackgroundWork)
        a.changed.wait_for(lock, kLongestWait,
                           [&] { return fitsHere(bytes) || a.backgroundWorkRunning == 0; });
    return fitsHere(bytes);
}

struct ChargedPixels {
    PictureMemory memory;
    void* buffer;
};

void freeChargedPixels(void* info)
{
    auto* pixels = static_cast<ChargedPixels*>(info);
    std::free(pixels->buffer);
    delete pixels;
}

} // namespace

PictureMemory::~PictureMemory()
{
    if (bytes_ == 0) return;
    const std::lock_guard guard(account().lock);
    giveBack(bytes_);
}

PictureMemory::PictureMemory(PictureMemory&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}

PictureMemory& PictureMemory::operator=(PictureMemory&& other) noexcept
{
    if (this != &other) {
        PictureMemory given(std::move(*this));
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

bool PictureMemory::tryTake(std::int64_t bytes)
{
    return add(bytes, false);
}

bool PictureMemory::take(std::int64_t bytes)
{
    return add(bytes, true);
}

bool PictureMemory::add(std::int64_t bytes, bool mayWait)
{
    std::unique_lock lock(account().lock);
    if (!roomFor(lock, bytes, mayWait)) return false;
    Account& a = account();
    const std::int64_t borrowed = threadLoan && a.loan == threadLoan ? std::min(bytes, a.lent - a.drawn) : 0;
    a.drawn += borrowed;
    a.held += bytes - borrowed;
    bytes_ += bytes;
    return true;
}

std::int64_t PictureMemory::free()
{
    const std::lock_guard guard(account().lock);
    return freeHere();
}

bool PictureMemory::fits(std::int64_t bytes)
{
    std::unique_lock lock(account().lock);
    return roomFor(lock, bytes, true);
}

BackgroundPictureWork::BackgroundPictureWork()
{
    const std::lock_guard guard(account().lock);
    ++account().backgroundWorkRunning;
    inBackgroundWork = true;
}

BackgroundPictureWork::~BackgroundPictureWork()
{
    const std::lock_guard guard(account().lock);
    --account().backgroundWorkRunning;
    inBackgroundWork = false;
    account().changed.notify_all();
}

MemoryLoan::MemoryLoan(Lender lend) : lend_(std::move(lend))
{
    if (!threadLoan) threadLoan = this;
}

MemoryLoan::~MemoryLoan()
{
    if (threadLoan == this) threadLoan = nullptr;
    Account& a = account();
    const std::lock_guard guard(a.lock);
    if (a.loan != this) return;
    a.held -= a.lent - a.drawn;
    a.loan = nullptr;
    a.lent = a.drawn = 0;
    a.changed.notify_all();
}

void MemoryLoan::borrow(std::int64_t needed)
{
    if (asked_ || threadLoan != this) return;
    asked_ = true;
    Account& a = account();
    {
        // Taken before the picture gives anything up: what it gives up is never left unkept.
        const std::lock_guard guard(a.lock);
        if (a.loan) return;
        a.loan = this;
    }
    PictureMemory share;
    try {
        share = lend_(needed);
    } catch (...) {
        share = PictureMemory(); // nothing lent
    }
    const std::lock_guard guard(a.lock);
    // Its bytes stay held, now as the loan's.
    a.lent = std::exchange(share.bytes_, 0);
    a.drawn = 0;
    if (a.lent == 0) a.loan = nullptr;
}

PictureMemory MemoryLoan::takeBack()
{
    PictureMemory share;
    Account& a = account();
    const std::lock_guard guard(a.lock);
    if (a.loan != this) return share;
    // What the load still holds stays held by it; nothing, once it failed and let go of all.
    share.bytes_ = a.lent - a.drawn;
    a.loan = nullptr;
    a.lent = a.drawn = 0;
    return share;
}

QImage chargedImage(QSize size, QImage::Format format)
{
    if (size.isEmpty()) return {};
    const qsizetype bytesPerLine =
        (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    PictureMemory memory;
    if (!memory.tryTake(bytes)) return {};
    void* buffer = std::malloc(std::size_t(bytes));
    if (!buffer) return {};
    auto* pixels = new ChargedPixels{std::move(memory), buffer};
    QImage image(static_cast<uchar*>(buffer), size.width(), size.height(), bytesPerLine, format,
                 freeChargedPixels, pixels);
    // Qt hands the buffer back only from an image it could make.
    if (image.isNull()) freeChargedPixels(pixels);
    return image;
}
