#include "platform/graphics/picture.h"

#include "platform/app/failure.h"
#include "platform/graphics/bmp_decoder.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/ico_decoder.h"
#include "platform/graphics/jpeg_decoder.h"
#include "platform/graphics/metafile/metafile.h"
#include "platform/system/drives.h"
#include "platform/system/regular_file.h"

#include <QFile>
#include <QPainter>
#include <QResource>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Gives back the memory pages of the program's own data once read: they come back from the
// program's file should it be read again. The desktop's background alone is 1.4 MB of them.
void releaseReadPages(const uchar* data, qint64 size)
{
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (uintptr_t(data) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(data) + uintptr_t(size)) / page * page;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

QString lastElement(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}

QString extensionOf(const QString& fileName)
{
    const QString name = lastElement(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

TPicture::Kind pictureKindOf(const QString& fileName)
{
    const QString extension = extensionOf(fileName);
    const QString lower = extension.toLower();
    if (extension.isEmpty()) return TPicture::Kind::Empty;
    if (lower == u"jpg" || lower == u"jpeg") return TPicture::Kind::Jpeg;
    if (lower == u"bmp") return TPicture::Kind::Bitmap;
    if (lower == u"ico") return TPicture::Kind::Icon;
    if (lower == u"emf" || lower == u"wmf") return TPicture::Kind::Metafile;
    throw Failure(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

void TPicture::LoadFromFile(const QString& windowsPath)
{
    const Kind kind = pictureKindOf(windowsPath);
    if (kind == Kind::Empty) {
        *this = TPicture();
        return;
    }
    const std::optional<QString> path = DriveMap::instance().resolve(windowsPath);
    if (!path) throw Failure(QStringLiteral("Cannot open file %1").arg(windowsPath));
    DecodeBudget budget;
    PictureMemory read; // given back once the file is let go
    const FileBytes file(*path, windowsPath, kPictureMemoryBytes, QStringLiteral("Out of memory"));
    // Read or mapped, the file's bytes are held while they are decoded.
    read = claimWorkingBytes(file.bytes().size());
    TPicture loaded = decoded(kind, file.bytes());
    file.checkIntact();
    loaded.memory_ = budget.keep();
    *this = std::move(loaded);
}

void TPicture::LoadFromResource(const QString& resourcePath)
{
    const DecodeBudget budget(DecodeBudget::Owner::Program);
    // The program's own pictures are stored unpacked: they are decoded where they lie, uncopied.
    const QResource resource(resourcePath);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        *this =
            decoded(pictureKindOf(resourcePath),
                    QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
        releaseReadPages(resource.data(), resource.size());
        return;
    }
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot open file %1").arg(resourcePath));
    *this = decoded(pictureKindOf(resourcePath), file.readAll());
}

TPicture TPicture::decoded(Kind kind, const QByteArray& file)
{
    TPicture picture;
    switch (kind) {
    case Kind::Empty:
        break;
    case Kind::Jpeg:
        picture.image_ = decodeJpeg(file);
        break;
    case Kind::Bitmap:
        picture.image_ = decodeBmp(file);
        break;
    case Kind::Icon:
        picture.image_ = decodeIco(file);
        break;
    case Kind::Metafile:
        picture.metafile_ = Metafile::read(file);
        break;
    }
    picture.kind_ = kind;
    return picture;
}

int TPicture::Width() const
{
    return metafile_ ? metafile_->size().width() : image_.width();
}

int TPicture::Height() const
{
    return metafile_ ? metafile_->size().height() : image_.height();
}

void TPicture::draw(QPainter& painter, const QRect& target) const
{
    if (metafile_) {
        metafile_->draw(painter, target);
        return;
    }
    if (!image_.isNull()) painter.drawImage(target, image_);
}

QImage builtInPicture(const QString& resourcePath)
{
    TPicture picture;
    picture.LoadFromResource(resourcePath);
    return picture.image();
}
