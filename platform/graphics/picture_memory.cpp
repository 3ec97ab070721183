#include "platform/graphics/picture_memory.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

// Longer than background work takes on the largest picture that fits: its decode and its drawing.
constexpr auto kLongestWait = std::chrono::seconds(3);

struct Account {
    std::mutex lock;
    std::condition_variable changed;
    std::int64_t held = 0;
    int backgroundWorkRunning = 0;

    bool fits(std::int64_t bytes) const { return bytes >= 0 && bytes <= kPictureMemoryBytes - held; }
};

// Never torn down: pictures held by static objects give their memory back at exit.
Account& account()
{
    static auto* const shared = new Account;
    return *shared;
}

thread_local bool inBackgroundWork = false;

bool roomFor(std::unique_lock<std::mutex>& lock, std::int64_t bytes, bool mayWait)
{
    Account& a = account();
    // More than the whole could never fit, whatever is given back.
    if (bytes < 0 || bytes > kPictureMemoryBytes) return false;
    if (mayWait && !inBackgroundWork)
        a.changed.wait_for(lock, kLongestWait, [&] { return a.fits(bytes) || a.backgroundWorkRunning == 0; });
    return a.fits(bytes);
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
    Account& a = account();
    const std::lock_guard guard(a.lock);
    a.held -= bytes_;
    a.changed.notify_all();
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
    account().held += bytes;
    bytes_ += bytes;
    return true;
}

std::int64_t PictureMemory::free()
{
    const std::lock_guard guard(account().lock);
    return kPictureMemoryBytes - account().held;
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
