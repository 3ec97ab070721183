#include "platform/graphics/metafile/metafile.h"

#include "platform/graphics/decode_limits.h"
#include "platform/graphics/metafile/byte_reader.h"
#include "platform/graphics/metafile/emf_reader.h"
#include "platform/graphics/metafile/player.h"
#include "platform/graphics/metafile/wmf_reader.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace metafile;

namespace {

constexpr quint16 kWmfHeaderWords = 9;
// The largest page kept, in pixels (64 MB); a larger target gets the page stretched.
constexpr qint64 kLargestPage = 4096 * 4096;

Content readEither(QByteArrayView file)
{
    if (file.size() < 4) failInvalid();
    ByteReader r(file);
    const quint32 first = r.u32();
    if (first == kPlaceableKey) return readWmf(file);
    if (first == kEmfHeaderType) return readEmf(file);
    // The low half must be at most 2 and the high half 9: 0x00090001 passes, 0x000A0001 does not.
    if ((first & 0xFFFF) <= 2 && first >> 16 == kWmfHeaderWords) return readWmf(file);
    failInvalid();
}

// The same proportions in at most this many pixels.
QSize shrunkTo(QSize pixels, qint64 most)
{
    if (qint64(pixels.width()) * pixels.height() <= most) return pixels;
    const double shrink = std::sqrt(double(most) / (double(pixels.width()) * pixels.height()));
    return QSize(int(pixels.width() * shrink), int(pixels.height() * shrink)).expandedTo(QSize(1, 1));
}

// The page for a target of this size in device pixels: whole pixels, bounded in memory.
QSize pagePixels(QSizeF onDevice)
{
    const auto whole = [](double length) {
        return std::isfinite(length) ? std::clamp(length, 1.0, 1e6) : 1.0;
    };
    return shrunkTo(QSizeF(whole(onDevice.width()), whole(onDevice.height())).toSize(), kLargestPage);
}

// A blank page taken from the picture memory; smaller, to be stretched, when that is short.
QImage blankPage(QSize pixels)
{
    constexpr QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    const QImage page = chargedImage(pixels, format);
    return page.isNull() ? chargedImage(shrunkTo(pixels, PictureMemory::free() / 4), format) : page;
}

} // namespace

Metafile::Metafile(std::shared_ptr<const Content> content) : content_(std::move(content)) {}

Metafile::~Metafile() = default;

std::shared_ptr<const Metafile> Metafile::read(const QByteArray& file)
{
    const DecodeBudget budget;
    auto content = std::make_shared<const Content>(readEither(file));
    return std::shared_ptr<const Metafile>(new Metafile(std::move(content)));
}

std::shared_ptr<const Metafile> Metafile::withOwnPage() const
{
    return std::shared_ptr<const Metafile>(new Metafile(content_));
}

QSize Metafile::size() const
{
    return content_->naturalSize;
}

void Metafile::draw(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty()) return;
    const QImage drawn = page(pagePixels(painter.deviceTransform().mapRect(target).size()));
    painter.save();
    // Stretched, if at all, as bitmaps are: without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, drawn);
    painter.restore();
}

QImage Metafile::page(QSize pixels) const
{
    {
        const std::lock_guard lock(pageLock_);
        if (page_.size() == pixels) return page_;
        // Given up first, so that the old page and the new are never held together.
        page_ = QImage();
    }
    // Played unlocked: another thread drawing another size waits for no one.
    QImage drawn = play(pixels);
    const std::lock_guard lock(pageLock_);
    page_ = drawn;
    return drawn;
}

QImage Metafile::play(QSize pixels) const
{
    QImage drawn = blankPage(pixels);
    if (drawn.isNull()) return drawn;
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    Player player(painter, content_->setup, drawn.rect());
    player.play(content_->records);
    return drawn;
}
