#pragma once

#include "platform/graphics/picture.h"
#include "platform/graphics/picture_memory.h"
#include "platform/system/file_version.h"

#include <memory>
#include <optional>

// What a picture file decoded to: held by every picture loaded from that file while it stays
// unchanged, and by their copies.
struct DecodedPicture {
    TPicture::Kind kind = TPicture::Kind::Empty;
    QImage image; // null for a metafile
    // A metafile's records; each load draws them into a page of its own.
    std::shared_ptr<const Metafile> metafile;
    PictureMemory memory;
    // Its file's version, where loads of the same file may share it.
    std::optional<FileVersion> version;
};

// The pictures decoded from the user's files that some window still holds, found by their file's
// version and kind, so that a load of the same unchanged file shares one instead of decoding the
// file again. Being found here keeps nothing alive. Safe from any thread.
std::shared_ptr<DecodedPicture> sharedPicture(const FileVersion& version, TPicture::Kind kind);
// Offers a picture whose version is set to the loads that come after.
void offerForSharing(const std::shared_ptr<DecodedPicture>& picture);
// Withdraws a picture from sharing when `held` is its one holder and no copy of its image lives, so
// that no one else can come to hold it; false, and nothing done, otherwise.
bool withdrawIfSole(const std::shared_ptr<DecodedPicture>& held);
