#include "platform/graphics/metafile/metafile.h"

#include "platform/graphics/decode_limits.h"
#include "platform/graphics/metafile/byte_reader.h"
#include "platform/graphics/metafile/emf_reader.h"
#include "platform/graphics/metafile/player.h"
#include "platform/graphics/metafile/wmf_reader.h"

#include <QPainter>

using namespace metafile;

namespace {

constexpr quint16 kWmfHeaderWords = 9;

Content readEither(QByteArrayView file)
{
    if (file.size() < 4) failInvalid();
    ByteReader r(file);
    const quint32 first = r.u32();
    if (first == kPlaceableKey) return readWmf(file);
    if (first == kEmfHeaderType) return readEmf(file);
    if ((first & 0xFFFF) <= 2 && first >> 16 == kWmfHeaderWords) return readWmf(file);
    failInvalid();
}

} // namespace

Metafile::Metafile(std::unique_ptr<Content> content) : content_(std::move(content)) {}

Metafile::~Metafile() = default;

std::shared_ptr<const Metafile> Metafile::read(const QByteArray& file)
{
    const DecodeBudget budget;
    auto content = std::make_unique<Content>(readEither(file));
    return std::shared_ptr<const Metafile>(new Metafile(std::move(content)));
}

QSize Metafile::size() const
{
    return content_->naturalSize;
}

void Metafile::draw(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    Player player(painter, content_->setup, target);
    player.play(content_->records);
    painter.restore();
}
