#pragma once

#include "platform/graphics/metafile/play_setup.h"

#include <optional>

namespace metafile {

// The box holding what a WMF's records draw, in device units, found by following them through the
// device context the player sets up from `setup`: the frame of a plain file that sets no window.
// Text counts the cell drawing lays it out in, turned by its escapement and placed by its
// alignment; lines and outlines count their pen's width. Clipping is left out.
std::optional<QRectF> drawnExtent(const PlaySetup& setup, const std::vector<record::Record>& records);

} // namespace metafile
