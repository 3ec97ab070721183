#pragma once

#include <QImage>
#include <QString>
#include <memory>

struct DecodedPicture;
class Metafile;
class QFile;
class QPainter;

// The shell's picture: loaded from a file by the extension of its name ("jpg", "jpeg", "bmp",
// "ico", "emf", "wmf", in any case). A name without an extension gives the empty picture and
// reads nothing. A load replaces the picture only once the file was read completely; on any
// failure (thrown as Failure with the user's message) the picture stays as it was. A picture from
// the user's files holds its share of the shell's picture memory while any copy of it lives.
// Loads of one unchanged file share one decoded picture, in any window and on any thread, as long
// as any of them holds it: the file is decoded once, and its memory taken once.
class TPicture {
public:
    enum class Kind { Empty, Jpeg, Bitmap, Icon, Metafile };

    TPicture() = default;

    // Loads from a Windows path ("C:\fotos\playa.jpg"), resolved through the drive map. Fails
    // with "Unknown picture file extension (.%s)", "Cannot open file %s" (also for anything but a
    // regular file: a FIFO, device, socket or folder), "Out of memory" when the file, or the
    // picture it holds, does not fit in what the pictures held and the decodes running leave of the
    // picture memory, "Stream read error" when reading fails or the file is cut short meanwhile, or
    // the decoder's error. A load short of memory may have the memory of the raster this picture
    // held, when nothing else holds it (see PictureLoan): the picture shows nothing while it loads,
    // and comes back as it was should the load fail.
    void LoadFromFile(const QString& windowsPath);
    // Loads one of the program's own pictures, built in as a resource (":/art/...").
    void LoadFromResource(const QString& resourcePath);

    Kind kind() const;
    bool isEmpty() const { return kind() == Kind::Empty; }
    // A metafile's size is its natural one, at 96 pixels to the inch.
    int Width() const;
    int Height() const;
    // The decoded raster; null for a metafile, which is drawn afresh at every size.
    const QImage& image() const;

    // Draws the picture into a rectangle of the painter's device, scaled to fill it.
    void draw(QPainter& painter, const QRect& target) const;

private:
    explicit TPicture(std::shared_ptr<DecodedPicture> decoded);

    // The picture a file's bytes hold; only a complete one replaces the one on show.
    static std::shared_ptr<DecodedPicture> decoded(Kind kind, const QByteArray& file);
    // The same, read from a user's file opened for it, holding its share of the picture memory.
    static std::shared_ptr<DecodedPicture> decodedFile(Kind kind, QFile& file);

    std::shared_ptr<DecodedPicture> decoded_;
    // A metafile's records drawn into a page of this load's own.
    std::shared_ptr<const Metafile> drawing_;
};

// One of the program's own pictures, decoded by the program's own loaders.
QImage builtInPicture(const QString& resourcePath);

// The picture kind a file name asks for, by the extension of its last path element. Empty for a
// name without one; fails with "Unknown picture file extension (.%s)" for an unknown one.
TPicture::Kind pictureKindOf(const QString& fileName);
