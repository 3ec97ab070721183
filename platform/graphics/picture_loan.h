#pragma once

#include "platform/graphics/picture_memory.h"
#include "platform/graphics/released_pixels.h"

#include <memory>
#include <optional>

struct DecodedPicture;

// For a load into a picture, the memory of the raster that picture holds now, lent to the load
// while it lives (see MemoryLoan). Should the load run short of memory while nothing else holds
// that raster, its pixels are released (see ReleasedPixels) and the picture shows nothing
// meanwhile; their share of the memory is kept for the load alone. A load that fails gets the
// raster back exactly as it was, with its share, which no one else could take meanwhile. A raster
// that cannot be put back for certain is never lent.
class PictureLoan {
public:
    // `held` is the picture's own, emptied while its pixels are lent.
    explicit PictureLoan(std::shared_ptr<DecodedPicture>& held);
    ~PictureLoan();
    PictureLoan(const PictureLoan&) = delete;
    PictureLoan& operator=(const PictureLoan&) = delete;

    // The load failed, and all it took is let go: what was lent comes back into `held`.
    void giveBack();

private:
    PictureMemory lend(std::int64_t needed);

    std::shared_ptr<DecodedPicture>& held_;
    std::shared_ptr<DecodedPicture> lent_;
    std::optional<ReleasedPixels> pixels_;
    // Only for a picture that holds memory: a load into an empty one keeps no other from borrowing.
    std::optional<MemoryLoan> memory_;
};
