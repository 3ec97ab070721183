#include "platform/graphics/picture_loan.h"

#include "platform/graphics/shared_pictures.h"

PictureLoan::PictureLoan(std::shared_ptr<DecodedPicture>& held) : held_(held)
{
    if (held_ && !held_->image.isNull() && held_->memory.bytes() > 0)
        memory_.emplace([this](std::int64_t needed) { return lend(needed); });
}

// The load succeeded: the raster lent is let go, and what the load left of its share with it.
PictureLoan::~PictureLoan() = default;

PictureMemory PictureLoan::lend(std::int64_t needed)
{
    if (held_->memory.bytes() < needed || !withdrawIfSole(held_)) return {};
    std::optional<ReleasedPixels> released = ReleasedPixels::release(held_->image);
    if (!released) {
        if (held_->version) offerForSharing(held_); // shared again, as it was
        return {};
    }
    pixels_.emplace(std::move(*released));
    lent_ = std::move(held_);
    return std::move(lent_->memory);
}

void PictureLoan::giveBack()
{
    if (!lent_) return;
    lent_->memory = memory_->takeBack();
    // Short of reading back the file just written, which no disk in working order fails, the
    // picture shows nothing rather than part of itself.
    if (!pixels_->restore()) return;
    held_ = std::move(lent_);
    if (held_->version) offerForSharing(held_);
}
