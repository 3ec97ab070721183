#include "platform/app/failure.h"
#include "platform/graphics/jpeg_decoder.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#include <vector>

namespace {

const QString kSamples = QStringLiteral(ORVIK_SAMPLES "/jpeg/");
const QString kStreamReadError = QStringLiteral("Stream read error");
const QString kOutOfMemory = QStringLiteral("Out of memory");

QString jpegError(int code)
{
    return QStringLiteral("JPEG error #%1").arg(code);
}

// Sample files that must not decode, by path under the samples' jpeg folder.
const QMap<QString, QString> kFailures = {
    {"broken/bogus_huffman_table.jpg", jpegError(JERR_BAD_HUFF_TABLE)},
    {"broken/corrupt_scan_data.jpg", jpegError(JERR_SOF_UNSUPPORTED)},
    {"broken/empty.jpg", kStreamReadError},
    {"broken/garbage_before_soi.jpg", jpegError(JERR_NO_SOI)},
    {"broken/no_eoi.jpg", kStreamReadError},
    {"broken/not_a_jpeg_text.jpg", jpegError(JERR_NO_SOI)},
    {"broken/segment_length_past_eof.jpg", kStreamReadError},
    {"broken/sof_component_count_5.jpg", jpegError(JERR_BAD_LENGTH)},
    {"broken/sof_huge_dimensions_60000x60000.jpg", kOutOfMemory},
    {"broken/sof_width_zero.jpg", jpegError(JERR_EMPTY_IMAGE)},
    {"broken/soi_only.jpg", kStreamReadError},
    {"broken/sos_unknown_component.jpg", jpegError(JERR_BAD_COMPONENT_ID)},
    {"broken/truncated_after_sos_header.jpg", kStreamReadError},
    {"broken/truncated_half.jpg", kStreamReadError},
    {"broken/truncated_in_dqt.jpg", kStreamReadError},
    {"broken/undefined_quant_table.jpg", jpegError(JERR_NO_QUANT_TABLE)},
    {"libjpeg-turbo/monkey12.jpg", jpegError(JERR_BAD_PRECISION)}, // 12-bit samples
    {"pillow/truncated_jpeg.jpg", kStreamReadError},
    {"pillow/ultrahdr.jpg", kStreamReadError}, // headers only, the scan data was left out
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

struct Decoded {
    QImage image;
    QString failure;
};

Decoded decode(const QByteArray& file)
{
    try {
        return {decodeJpeg(file), {}};
    } catch (const Failure& failure) {
        return {{}, failure.message()};
    }
}

// djpeg's picture of the file, with its default settings, as RGB32.
QImage djpegPicture(const QByteArray& file)
{
    QProcess djpeg;
    djpeg.start(QStringLiteral("/usr/bin/djpeg"), {QStringLiteral("-pnm")});
    djpeg.write(file);
    djpeg.closeWriteChannel();
    if (!djpeg.waitForFinished(30'000)) return {};
    return QImage::fromData(djpeg.readAllStandardOutput()).convertToFormat(QImage::Format_RGB32);
}

// Compares whole pixel words, so a pad byte other than 0xff shows too.
QString firstDifference(const QImage& ours, const QImage& expected)
{
    if (ours.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(ours.width())
            .arg(ours.height())
            .arg(expected.width())
            .arg(expected.height());
    if (ours.format() != QImage::Format_RGB32) return QStringLiteral("format %1").arg(ours.format());
    for (int y = 0; y < ours.height(); ++y) {
        const auto* our = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* their = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < ours.width(); ++x)
            if (our[x] != their[x])
                return QStringLiteral("at %1,%2: %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(our[x], 8, 16, QChar('0'))
                    .arg(their[x], 8, 16, QChar('0'));
    }
    return {};
}

QStringList sampleNames(const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(kSamples + folder).entryList({"*.jpg"}, QDir::Files, QDir::Name))
        names << folder + '/' + name;
    EXPECT_FALSE(names.isEmpty()) << "no samples in " << (kSamples + folder).toStdString();
    return names;
}

// djpeg writes CMYK as RGB with R = C * K / 255, which reads the ink as Adobe-inverted; every CMYK
// and YCCK sample here carries the Adobe marker, so those pictures must match too.
TEST(JpegDecoder, DecodesEveryValidSampleAsDjpegDoes)
{
    for (const char* folder : {"generated", "libjpeg-turbo", "pillow"})
        for (const QString& name : sampleNames(folder)) {
            if (kFailures.contains(name)) continue;
            SCOPED_TRACE(name.toStdString());
            const QByteArray file = contents(kSamples + name);
            const Decoded ours = decode(file);
            const QImage expected = djpegPicture(file);
            ASSERT_FALSE(expected.isNull()) << "djpeg gave no picture";
            EXPECT_EQ(ours.failure, QString());
            EXPECT_EQ(firstDifference(ours.image, expected), QString());
        }
}

TEST(JpegDecoder, DamagedSamplesFailWithTheirCause)
{
    for (const QString& name : sampleNames("broken"))
        EXPECT_TRUE(kFailures.contains(name)) << "no expectation for " << name.toStdString();
    for (auto failure = kFailures.begin(); failure != kFailures.end(); ++failure) {
        SCOPED_TRACE(failure.key().toStdString());
        EXPECT_EQ(decode(contents(kSamples + failure.key())).failure, failure.value());
    }
}

TEST(JpegDecoder, FileCutShortIsAStreamReadError)
{
    for (const char* name :
         {"libjpeg-turbo/testorig.jpg", "generated/testorig_progressive.jpg", "libjpeg-turbo/testimgari.jpg",
          "generated/testorig_restart_every_mcu.jpg", "generated/testorig_cmyk_ycck.jpg"}) {
        const QByteArray file = contents(kSamples + name);
        // Cuts through headers and scan data, and the last bytes: half the end marker, none of it.
        QList<qsizetype> cuts;
        for (qsizetype cut = 0; cut < file.size() - 2; cut += file.size() / 61 + 1)
            cuts << cut;
        cuts << file.size() - 2 << file.size() - 1;
        for (qsizetype cut : cuts) {
            SCOPED_TRACE(QStringLiteral("%1 cut to %2 bytes").arg(name).arg(cut).toStdString());
            EXPECT_EQ(decode(file.left(cut)).failure, kStreamReadError);
        }
    }
}

// Start of image, frame header and scan header of a picture of the given size, and no more: the
// data ends where libjpeg would first need memory for the picture.
QByteArray headerOnly(uchar frameMarker, int width, int height, int components)
{
    QByteArray file("\xff\xd8\xff", 3);
    file += char(frameMarker);
    const auto number = [&file](int value) { file += char(value >> 8) + QByteArray(1, char(value)); };
    number(8 + 3 * components);
    file += char(8);
    number(height);
    number(width);
    file += char(components);
    for (int id = 1; id <= components; ++id)
        file += QByteArray(1, char(id)) + char(0x11) + char(0); // 1x1 sampling, table 0
    file += QByteArray("\xff\xda", 2);
    number(6 + 2 * components);
    file += char(components);
    for (int id = 1; id <= components; ++id)
        file += QByteArray(1, char(id)) + char(0);
    const bool progressive = frameMarker == 0xc2;
    file += QByteArray(1, char(0)) + char(progressive ? 0 : 63) + char(0); // Ss, Se, Ah/Al
    return file;
}

TEST(JpegDecoder, RefusesPicturesTooLargeToHold)
{
    struct Case {
        const char* what;
        QByteArray file;
    };
    const Case cases[] = {
        {"65000 x 65000, refused for its size alone", headerOnly(0xc0, 65000, 65000, 1)},
        // 400 MB of pixels is within the budget, but the 600 MB of coefficients a progressive
        // picture keeps besides is not.
        {"10000 x 10000 progressive, three components", headerOnly(0xc2, 10000, 10000, 3)},
        // Pixels and coefficients each fit, together they do not.
        {"9000 x 9000 progressive, one component", headerOnly(0xc2, 9000, 9000, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.file).failure, kOutOfMemory);
    }
}

TEST(JpegDecoder, RefusesAScanRepeatedOverAndOver)
{
    const QByteArray file = contents(kSamples + "generated/testorig_progressive.jpg");
    const qsizetype lastScan = file.lastIndexOf("\xff\xda");
    const QByteArray beforeEnd = file.left(file.size() - 2);
    const QByteArray scan = beforeEnd.mid(lastScan);
    ASSERT_GT(lastScan, 0);

    struct Case {
        int repeats;
        QString failure;
    };
    const Case cases[] = {{1, {}}, {40, jpegError(JERR_BAD_PROGRESSION)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeats);
        EXPECT_EQ(decode(beforeEnd + scan.repeated(c.repeats) + "\xff\xd9").failure, c.failure);
    }
}

// A picture written by libjpeg with its defaults at full quality; sample(x, y, component) gives
// the values. In flat blocks they come back exactly as written.
template <typename Sample>
QByteArray libjpegFile(int width, int height, J_COLOR_SPACE space, bool adobeMarker, Sample sample)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = space == JCS_CMYK ? 4 : 3;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    info.write_Adobe_marker = adobeMarker;
    jpeg_start_compress(&info, TRUE);
    std::vector<uchar> row(std::size_t(width) * info.input_components);
    JSAMPROW rowPointer = row.data();
    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = sample(int(i) / info.input_components, y, int(i) % info.input_components);
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray file(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return file;
}

// Pictures of several megapixels are laid out in memory of their own.
TEST(JpegDecoder, DecodesALargePictureAsDjpegDoes)
{
    const QByteArray file = libjpegFile(
        1501, 999, JCS_RGB, false, [](int x, int y, int component) { return uchar((x >> component) ^ y); });
    const Decoded ours = decode(file);
    EXPECT_EQ(ours.failure, QString());
    EXPECT_EQ(firstDifference(ours.image, djpegPicture(file)), QString());
}

TEST(JpegDecoder, InkBecomesRgbAsTheAdobeMarkerSays)
{
    struct Case {
        uchar cmyk[4];
        bool adobeMarker;
        QRgb rgb;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, false, qRgb(255, 255, 255)}, // no ink
        {{0, 0, 0, 0}, true, qRgb(0, 0, 0)},        // all ink
        {{200, 100, 50, 128}, false, qRgb(27, 77, 102)},
        {{200, 100, 50, 128}, true, qRgb(100, 50, 25)},
        {{3, 255, 0, 128}, false, qRgb(126, 0, 127)}, // 125.51 rounds up
        {{3, 255, 0, 128}, true, qRgb(2, 128, 0)},    // 1.506 rounds up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cmyk[0]) << ',' << int(c.cmyk[1]) << ',' << int(c.cmyk[2])
                                        << ',' << int(c.cmyk[3]) << (c.adobeMarker ? " Adobe" : " plain"));
        const Decoded ours = decode(
            libjpegFile(8, 8, JCS_CMYK, c.adobeMarker, [&c](int, int, int ink) { return c.cmyk[ink]; }));
        QImage expected(8, 8, QImage::Format_RGB32);
        expected.fill(c.rgb);
        EXPECT_EQ(ours.failure, QString());
        EXPECT_EQ(firstDifference(ours.image, expected), QString());
    }
}

} // namespace
