/*
 * Loads a picture and paints it, choosing the decoder by the extension of the name. Each load
 * builds a separate decoded object and assigns it to the picture as its last step, so a failure
 * before that leaves the old one to be kept or handed back. A user's file is first looked up among
 * the shared pictures and decoded only when it is not there, its memory share then living in the
 * decoded object; the program's own resources are neither looked up nor shared. Size and drawing
 * come from the metafile when there is one, otherwise from the raster.
 */
#include "platform/graphics/picture.h"

#include "platform/app/failure.h"
#include "platform/graphics/bmp_decoder.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/ico_decoder.h"
#include "platform/graphics/jpeg_decoder.h"
#include "platform/graphics/metafile/metafile.h"
#include "platform/graphics/picture_loan.h"
#include "platform/graphics/shared_pictures.h"
#include "platform/system/drives.h"
#include "platform/system/file_version.h"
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
    // Rounded inward, so pages shared with neighbouring data stay. With 4096-byte pages, 10000
    // bytes at address 5000 give first 8192 and end 12288: one page is dropped.
    const uintptr_t first = (uintptr_t(data) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(data) + uintptr_t(size)) / page * page;
    // Data lying inside a single page leaves end at or below first, and the unsigned difference
    // would wrap to a huge length.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

QString lastElement(const QString& path)
{
    // Both searches give -1 when there is no separator, so the whole string is then the last
    // element.
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}

QString extensionOf(const QString& fileName)
{
    // Cut to the last element first, so a dot in a folder's name does not count: "C:\v1.2\foto"
    // has no extension.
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
    // The message quotes the extension as the user typed it, not in lower case.
    throw Failure(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

TPicture::TPicture(std::shared_ptr<DecodedPicture> decoded)
    : decoded_(std::move(decoded)), drawing_(decoded_->metafile ? decoded_->metafile->withOwnPage() : nullptr)
{
}

void TPicture::LoadFromFile(const QString& windowsPath)
{
    const Kind kind = pictureKindOf(windowsPath);
    if (kind == Kind::Empty) {
        *this = TPicture();
        return;
    }
    const std::optional<QString> path = DriveMap::instance().resolve(windowsPath);
    QFile file;
    if (!path || !openRegularFile(*path, file))
        throw Failure(QStringLiteral("Cannot open file %1").arg(windowsPath));
    // Taken as it is opened: a file changed meanwhile is not the one shared.
    const std::optional<FileVersion> version = FileVersion::settledOf(file.handle());
    // Without a version the file is neither looked up here nor offered below.
    if (std::shared_ptr<DecodedPicture> shared = version ? sharedPicture(*version, kind) : nullptr) {
        // When this picture already holds the shared object it is left alone, keeping its metafile
        // page.
        if (shared != decoded_) *this = TPicture(std::move(shared));
        return;
    }
    PictureLoan loan(decoded_);
    std::shared_ptr<DecodedPicture> loaded;
    try {
        loaded = decodedFile(kind, file);
    } catch (...) {
        // By now decodedFile has unwound and let go of the memory it claimed, which the loan needs
        // to return its share whole.
        loan.giveBack();
        throw;
    }
    // Compared again after decoding: a file changed while it was read may have given mixed
    // contents, so that result stays with this picture alone.
    if (version && FileVersion::of(file.handle()) == version) {
        loaded->version = version;
        offerForSharing(loaded);
    }
    *this = TPicture(std::move(loaded));
}

std::shared_ptr<DecodedPicture> TPicture::decodedFile(Kind kind, QFile& file)
{
    DecodeBudget budget;
    PictureMemory read; // given back once the file is let go
    const FileBytes bytes(file, kPictureMemoryBytes, QStringLiteral("Out of memory"));
    // Read or mapped, the file's bytes are held while they are decoded.
    read = claimWorkingBytes(bytes.bytes().size());
    std::shared_ptr<DecodedPicture> loaded = decoded(kind, bytes.bytes());
    // Checked only after decoding, since a mapped file can be cut short while the decoder is still
    // reading it.
    bytes.checkIntact();
    // The share moves into the decoded object and so lasts until its last holder lets go.
    loaded->memory = budget.keep();
    return loaded;
}

void TPicture::LoadFromResource(const QString& resourcePath)
{
    const DecodeBudget budget(DecodeBudget::Owner::Program);
    // The program's own pictures are stored unpacked: they are decoded where they lie, uncopied.
    const QResource resource(resourcePath);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        *this = TPicture(decoded(
            pictureKindOf(resourcePath),
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())));
        // Must follow the decode, which reads these very bytes in place.
        releaseReadPages(resource.data(), resource.size());
        return;
    }
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot open file %1").arg(resourcePath));
    *this = TPicture(decoded(pictureKindOf(resourcePath), file.readAll()));
}

std::shared_ptr<DecodedPicture> TPicture::decoded(Kind kind, const QByteArray& file)
{
    auto picture = std::make_shared<DecodedPicture>();
    switch (kind) {
    // Reached by a resource name without an extension: the object exists but holds neither raster
    // nor metafile.
    case Kind::Empty:
        break;
    case Kind::Jpeg:
        picture->image = decodeJpeg(file);
        break;
    case Kind::Bitmap:
        picture->image = decodeBmp(file);
        break;
    case Kind::Icon:
        picture->image = decodeIco(file);
        break;
    case Kind::Metafile:
        picture->metafile = Metafile::read(file);
        break;
    }
    picture->kind = kind;
    return picture;
}

TPicture::Kind TPicture::kind() const
{
    return decoded_ ? decoded_->kind : Kind::Empty;
}

const QImage& TPicture::image() const
{
    // Gives the returned reference something lasting to point to; its size is 0 by 0, so an empty
    // picture measures zero.
    static const QImage none;
    return decoded_ ? decoded_->image : none;
}

int TPicture::Width() const
{
    return drawing_ ? drawing_->size().width() : image().width();
}

int TPicture::Height() const
{
    return drawing_ ? drawing_->size().height() : image().height();
}

void TPicture::draw(QPainter& painter, const QRect& target) const
{
    if (drawing_) {
        drawing_->draw(painter, target);
        return;
    }
    if (!image().isNull()) painter.drawImage(target, image());
}

QImage builtInPicture(const QString& resourcePath)
{
    TPicture picture;
    picture.LoadFromResource(resourcePath);
    // The returned image shares ownership of the pixels, so they outlive the local picture.
    return picture.image();
}
