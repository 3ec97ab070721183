/*
 * Keeps one process-wide list of weak references to decoded pictures, behind one mutex. An offer
 * replaces the entry with the same file version and kind, a lookup turns a matching entry back
 * into an owner, and a withdrawal removes it. Lookups and offers first sweep out entries whose
 * picture is gone.
 */
#include "platform/graphics/shared_pictures.h"

#include <mutex>
#include <vector>

namespace {

struct Offered {
    FileVersion version;
    TPicture::Kind kind;
    std::weak_ptr<DecodedPicture> picture;
};

struct Offers {
    std::mutex lock;
    std::vector<Offered> pictures;

    void dropGone()
    {
        std::erase_if(pictures, [](const Offered& offered) { return offered.picture.expired(); });
    }
};

// Never torn down: pictures held by static objects may go at exit.
Offers& offers()
{
    static auto* const shared = new Offers;
    return *shared;
}

// Compares owners rather than pointers, so it needs no lock() and works on expired references too.
bool samePicture(const std::weak_ptr<DecodedPicture>& one, const std::shared_ptr<DecodedPicture>& other)
{
    return !one.owner_before(other) && !other.owner_before(one);
}

} // namespace

std::shared_ptr<DecodedPicture> sharedPicture(const FileVersion& version, TPicture::Kind kind)
{
    Offers& o = offers();
    const std::lock_guard guard(o.lock);
    o.dropGone();
    // The last owner may let go after the sweep; lock() then gives null, the same as no match.
    for (const Offered& offered : o.pictures)
        if (offered.version == version && offered.kind == kind) return offered.picture.lock();
    return {};
}

void offerForSharing(const std::shared_ptr<DecodedPicture>& picture)
{
    Offers& o = offers();
    const std::lock_guard guard(o.lock);
    o.dropGone();
    std::erase_if(o.pictures, [&](const Offered& offered) {
        return offered.version == picture->version && offered.kind == picture->kind;
    });
    o.pictures.push_back({*picture->version, picture->kind, picture});
}

bool withdrawIfSole(const std::shared_ptr<DecodedPicture>& held)
{
    Offers& o = offers();
    // Under the lock, no one can come to hold it: the one other way to it is through here.
    const std::lock_guard guard(o.lock);
    // Copies of the QImage share its pixels without counting in use_count, hence both checks.
    if (held.use_count() != 1 || !held->image.isDetached()) return false;
    std::erase_if(o.pictures, [&](const Offered& offered) { return samePicture(offered.picture, held); });
    return true;
}
