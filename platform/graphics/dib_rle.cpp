/*
 * Decodes run-length pixels into an image the caller has already allocated at the header's size.
 * run() reads byte pairs and passes each to a run, a literal copy or a move, which share the
 * stream position and the current pixel. Every write goes through claim(), which keeps it inside
 * one row of the picture. Unknown colours and runs that leave their row fail as damage, and
 * missing bytes as a read error.
 */
#include "platform/graphics/dib_rle.h"

#include <algorithm>

namespace {

// Reads the stream two bytes at a time, from the bottom row up, writing only inside the picture.
class RunDecoder {
public:
    RunDecoder(const DibHeader& header, const DibPalette& palette, QByteArrayView stream, QImage& image)
        : header_(header), palette_(palette), stream_(stream), image_(image)
    {
    }

    void run()
    {
        while (true) {
            // A single leftover byte cannot form a pair, so it is treated like the end of the
            // stream.
            if (!has(2)) {
                if (complete()) return;
                failStreamRead();
            }
            const int count = byteAt(0);
            ++at_;
            // A non-zero first byte is a run length. After a zero, the second byte ends the row
            // (0), ends the picture (1), moves the position (2), or gives the number of literal
            // pixels (3 to 255).
            if (count > 0) {
                repeat(count);
                continue;
            }
            const int code = byteAt(0);
            ++at_;
            if (code == 0)
                nextLine();
            else if (code == 1)
                return;
            else if (code == 2)
                skip();
            else
                copy(code);
        }
    }

private:
    bool has(qint64 n) const { return stream_.size() - at_ >= n; }
    int byteAt(qint64 offset) const { return quint8(stream_[at_ + offset]); }

    // A stream that stops without its end code is whole once every row has been reached.
    bool complete() const
    {
        // Either the last row is filled to its end, or line ends have moved past it.
        return y_ >= header_.height || (y_ == header_.height - 1 && x_ == header_.width);
    }

    QRgb colour(int index) const
    {
        if (index >= palette_.usable) failBitmapInvalid();
        return palette_.colours[index];
    }

    QRgb bgrAt(qint64 offset) const { return qRgb(byteAt(offset + 2), byteAt(offset + 1), byteAt(offset)); }

    // Room for count pixels at the current place; runs may not leave their row.
    QRgb* claim(qint64 count)
    {
        // x_ never exceeds the width, so the subtraction cannot go negative. The row test must
        // come before scanLine, since y_ may already equal the height.
        if (y_ >= header_.height || count > header_.width - x_) failBitmapInvalid();
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(int(header_.height - 1 - y_)));
        QRgb* out = row + x_;
        x_ += count;
        return out;
    }

    // A run repeats one value: an index, two 4-bit indices in turn, or a three-byte colour.
    void repeat(int count)
    {
        QRgb* out = claim(count);
        const qint64 valueBytes = header_.coding == DibCoding::Rle24 ? 3 : 1;
        if (!has(valueBytes)) failStreamRead();
        switch (header_.coding) {
        case DibCoding::Rle8:
            std::fill_n(out, count, colour(byteAt(0)));
            break;
        case DibCoding::Rle4: {
            // The high half comes first: a count of 5 with the byte 0x4A gives indices 4, 10, 4,
            // 10, 4.
            const QRgb pair[2] = {colour(byteAt(0) >> 4), colour(byteAt(0) & 0x0f)};
            for (int i = 0; i < count; ++i)
                out[i] = pair[i & 1];
            break;
        }
        // Rle24 ends up here, as plain pictures are not sent to this decoder.
        default:
            std::fill_n(out, count, bgrAt(0));
            break;
        }
        at_ += valueBytes;
    }

    void nextLine()
    {
        x_ = 0;
        ++y_;
    }

    void skip()
    {
        if (!has(2)) failStreamRead();
        x_ += byteAt(0);
        y_ += byteAt(1);
        at_ += 2;
        // Landing exactly on the right or top edge is allowed, because an end code may follow; a
        // run of pixels there fails in claim().
        if (x_ > header_.width || y_ > header_.height) failBitmapInvalid();
    }

    void copy(int count)
    {
        // Five 4-bit pixels take 3 bytes, and the padding below then moves the position on by 4.
        const qint64 bytes = header_.coding == DibCoding::Rle4   ? (count + 1) / 2
                             : header_.coding == DibCoding::Rle8 ? count
                                                                 : qint64(count) * 3;
        QRgb* out = claim(count);
        if (!has(bytes)) failStreamRead();
        for (int i = 0; i < count; ++i) {
            switch (header_.coding) {
            case DibCoding::Rle8:
                out[i] = colour(byteAt(i));
                break;
            case DibCoding::Rle4:
                out[i] = colour(i & 1 ? byteAt(i / 2) & 0x0f : byteAt(i / 2) >> 4);
                break;
            default:
                out[i] = bgrAt(qint64(i) * 3);
                break;
            }
        }
        // Literal runs are padded to a whole number of 16-bit words.
        at_ += std::min(bytes + (bytes & 1), stream_.size() - at_);
    }

    const DibHeader& header_;
    const DibPalette& palette_;
    QByteArrayView stream_;
    QImage& image_;
    // The byte position never passes the stream's end, since each step forward is checked or
    // capped. y_ counts rows from the bottom.
    qint64 at_ = 0;
    qint64 x_ = 0;
    qint64 y_ = 0;
};

} // namespace

void decodeDibRuns(const DibHeader& header, const DibPalette& palette, QByteArrayView stream, QImage& image)
{
    // Moves, early line ends and an early end code leave pixels unwritten, and these must come out
    // opaque black rather than as uninitialised memory.
    image.fill(qRgb(0, 0, 0));
    RunDecoder(header, palette, stream, image).run();
}
