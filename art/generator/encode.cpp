/*
 * Turns a catalogue entry into file bytes: the entry's own render function draws each image, the
 * depth decides how its colours are reduced, and the writer for the format packs the result.
 */
#include "encode.h"

#include "dib.h"
#include "image_files.h"
#include "quantize.h"

namespace {

// A depth of 4 uses the shared house palette and 8 a palette made from this image alone; other
// depths skip the palette.
Dib dibAtDepth(const QImage& image, int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 4:
        return dibFromIndexed(mapToPalette(image, housePalette()), 4);
    case 8:
        return dibFromIndexed(mapToOwnPalette(image, 256), 8);
    default:
        return dibFromImage(image, bitsPerPixel);
    }
}

} // namespace

QByteArray encode(const ArtFile& file)
{
    // JPEG and BMP take only the first image, so the list must not be empty for them. ICO draws
    // each entry separately, in list order.
    switch (file.type) {
    case FileType::Jpeg:
        return jpegFile(file.render(file.images.front()));
    case FileType::Bmp: {
        const ImageEntry& entry = file.images.front();
        return bmpFile(dibAtDepth(file.render(entry), entry.bitsPerPixel));
    }
    case FileType::Ico: {
        QList<Dib> entries;
        for (const ImageEntry& entry : file.images)
            entries.append(dibAtDepth(file.render(entry), entry.bitsPerPixel));
        return icoFile(entries);
    }
    }
    return {};
}
