#pragma once

#include <QImage>
#include <cstdint>
#include <functional>

// All the memory the pictures from the user's files may take at once, in the whole shell: every
// picture while any copy of it lives (its bitmaps, a metafile's records, a metafile's drawn page, a
// drawing kept for a preview) and every decode while it runs (the file's bytes, the decoder's own
// memory). 470 MB leaves 130 MB under 600 MB for the rest of the shell, and holds a 100-megapixel
// photo.
inline constexpr std::int64_t kPictureMemoryBytes = std::int64_t(448) << 20;

// A share of that memory, taken while this lives; safe to take and give back from any thread.
class PictureMemory {
public:
    PictureMemory() = default;
    ~PictureMemory();
    PictureMemory(PictureMemory&& other) noexcept;
    PictureMemory& operator=(PictureMemory&& other) noexcept;

    // Takes `bytes` more when they fit now; false, taking nothing, when they do not. A load that may
    // borrow (see MemoryLoan) borrows first.
    bool tryTake(std::int64_t bytes);
    // The same, but outside background work, while background work runs it waits for that to end
    // (a few seconds at most) before it gives up: what that work made is given back or shown.
    bool take(std::int64_t bytes);
    std::int64_t bytes() const { return bytes_; }

    // What is free now, for this thread's work: a load's part of a share lent to it counted in.
    static std::int64_t free();
    // Whether `bytes` fit, waiting as take() does.
    static bool fits(std::int64_t bytes);

private:
    friend class MemoryLoan;

    bool add(std::int64_t bytes, bool mayWait);

    std::int64_t bytes_ = 0;
};

// While it lives, a load on this thread that is short of memory may borrow the memory of the
// picture it is to replace: at the load's first claim that does not fit, `lend` is asked, once, for
// a share of at least `needed` bytes, which that picture gives up its pixels for (or it gives
// nothing). From then on the share is kept for this thread alone: the load's claims draw on it
// before the rest, and what is given back goes back into it first. Ended without takeBack() (the
// load succeeded), what the load left of it is given back to all. One load borrows at a time.
class MemoryLoan {
public:
    using Lender = std::function<PictureMemory(std::int64_t needed)>;

    explicit MemoryLoan(Lender lend);
    ~MemoryLoan();
    MemoryLoan(const MemoryLoan&) = delete;
    MemoryLoan& operator=(const MemoryLoan&) = delete;

    // The share whole again, for the picture that lent it: once the load failed, every byte it took
    // is back in the share. Empty when nothing was lent.
    PictureMemory takeBack();
    // Asks for the share, the first time only, for a claim of the load `needed` bytes short.
    void borrow(std::int64_t needed);

private:
    Lender lend_;
    bool asked_ = false;
};

// While it lives, this thread's picture work is background work, made for a window that may close
// before it ends: it never waits for memory, and loads elsewhere short of memory wait for it.
class BackgroundPictureWork {
public:
    BackgroundPictureWork();
    ~BackgroundPictureWork();
    BackgroundPictureWork(const BackgroundPictureWork&) = delete;
    BackgroundPictureWork& operator=(const BackgroundPictureWork&) = delete;
};

// A blank image whose pixels are taken from the picture memory while any copy of it lives; null
// when they do not fit now.
QImage chargedImage(QSize size, QImage::Format format);
