/*
 * Packs prepared bitmaps into BMP and ICO files and compresses images to JPEG, all in memory. BMP
 * and ICO share the same header and pixel data and differ in what goes in front, in the declared
 * height and in the mask.
 */
#include "image_files.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

QByteArray bmpFile(const Dib& dib)
{
    // Offsets count from the start of the file, including its own 14-byte header. A 40-byte info
    // header with 16 palette entries of 4 bytes puts the pixels at 14 + 104 = 118.
    const QByteArray header = dibHeaderAndPalette(dib, dib.height);
    const quint32 pixelOffset = 14 + quint32(header.size());
    QByteArray out("BM");
    appendLe32(out, pixelOffset + quint32(dib.pixels.size()));
    appendLe32(out, 0);
    appendLe32(out, pixelOffset);
    return out + header + dib.pixels;
}

QByteArray icoFile(const QList<Dib>& entries)
{
    // The images are assembled first because the directory in front of them must state their sizes
    // and offsets.
    QList<QByteArray> images;
    for (const Dib& dib : entries)
        images.append(dibHeaderAndPalette(dib, dib.height * 2) + dib.pixels + dib.mask);

    QByteArray out;
    appendLe16(out, 0);
    appendLe16(out, 1); // icon, not cursor
    appendLe16(out, quint16(entries.size()));
    // The data starts after a 6-byte header and 16 bytes per entry: with two entries, the first
    // image begins at 38.
    quint32 offset = 6 + 16 * quint32(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Dib& dib = entries[i];
        // Width and height have one byte each, and 256 is stored as 0, which the format reads as
        // 256.
        out.append(char(dib.width & 0xff));
        out.append(char(dib.height & 0xff));
        // The colour count is 16 at 4 bits; 256 colours do not fit in a byte, so 8 bits and more
        // store 0.
        out.append(char(dib.bitsPerPixel < 8 ? 1 << dib.bitsPerPixel : 0));
        out.append('\0');
        appendLe16(out, 1);
        appendLe16(out, quint16(dib.bitsPerPixel));
        appendLe32(out, quint32(images[i].size()));
        appendLe32(out, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        out += image;
    return out;
}

QByteArray jpegFile(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before; they also reset the
    // sampling factors, so those are set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are fetched through constScanLine because QImage pads each one to 4 bytes.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library allocated the buffer and its final address and size are known only after
    // finishing, so the bytes are copied here and the buffer is then freed.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}
