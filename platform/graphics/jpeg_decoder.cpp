#include "platform/graphics/jpeg_decoder.h"

#include "platform/app/failure.h"
#include "platform/graphics/cmyk.h"
#include "platform/graphics/decode_limits.h"
#include "platform/graphics/decoded_image.h"
#include "platform/graphics/jpeg_session.h"

#include <algorithm>
#include <vector>

namespace {

// CMYK and YCCK come out as ink, since libjpeg has no conversion from ink to RGB.
J_COLOR_SPACE outputSpaceFor(J_COLOR_SPACE coded)
{
    if (coded == JCS_CMYK || coded == JCS_YCCK) return JCS_CMYK;
    // RGB32's byte order in memory, so scanlines land in the image as they are.
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
}

} // namespace

QImage decodeJpeg(const QByteArray& file)
{
    const DecodeBudget budget;
    PictureMemory working; // given back only once libjpeg has let go of its memory
    JpegSession session(file);
    j_decompress_ptr cinfo = session.cinfo();
    session.run([cinfo] {
        jpeg_read_header(cinfo, TRUE);
        cinfo->out_color_space = outputSpaceFor(cinfo->jpeg_color_space);
        jpeg_calc_output_dimensions(cinfo);
    });
    claimDecodedSize(cinfo->output_width, cinfo->output_height);
    // libjpeg may have what is left while it runs. Without a backing store, going past this makes
    // it fail instead of allocate. Zero would mean no limit at all.
    const std::int64_t room = DecodeBudget::remaining();
    working = claimWorkingBytes(room);
    cinfo->mem->max_memory_to_use = long(std::max<std::int64_t>(1, room));
    // Progressive files are read whole here, so most damage shows before the image is allocated.
    session.run([cinfo] { jpeg_start_decompress(cinfo); });

    QImage image =
        allocateDecodedImage(int(cinfo->output_width), int(cinfo->output_height), QImage::Format_RGB32);
    if (image.isNull()) throw Failure(QStringLiteral("Out of memory"));
    std::vector<JSAMPROW> rows(image.height());
    uchar* const pixels = image.bits();
    for (int y = 0; y < image.height(); ++y)
        rows[y] = pixels + y * image.bytesPerLine();
    JSAMPROW* firstRow = rows.data();
    session.run([cinfo, firstRow] {
        while (cinfo->output_scanline < cinfo->output_height)
            jpeg_read_scanlines(cinfo, firstRow + cinfo->output_scanline,
                                cinfo->output_height - cinfo->output_scanline);
        jpeg_finish_decompress(cinfo);
    });
    if (cinfo->out_color_space == JCS_CMYK) convertCmykToRgb(image, cinfo->saw_Adobe_marker);
    return image;
}
