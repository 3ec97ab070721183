// The sample metafiles of the public suites: every valid one loads and draws, every damaged one
// fails cleanly, and drawings match the suites' reference renderings.
#include "platform/app/failure.h"
#include "platform/graphics/metafile/metafile.h"
#include "tests/metafile_support.h"
#include "tests/picture_samples.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

namespace {

QStringList validSamples()
{
    QStringList files;
    for (const QString folder : {"wmf/pillow", "wmf/libuemf", "wmf/wmf2svg", "wmf/generated", "wmf/libwmf",
                                 "wmf/imagemagick", "wmf/python-docx", "wmf/dtformats", "wmf/twelvemonkeys"})
        files << samplesIn(folder, ".wmf") << samplesIn(folder, ".WMF");
    for (const QString folder :
         {"emf/pillow", "emf/libuemf", "emf/wmf2svg", "emf/libemf2svg", "emf/python-pptx", "emf/dtformats"})
        files << samplesIn(folder, ".emf");
    return files;
}

QString loadFailure(const QString& sample)
{
    return failureOf([](const QByteArray& file) { Metafile::read(file); }, readSample(sample));
}

// The two valid samples that hold nothing to draw.
const QStringList kInkless = {"emf/libemf2svg/test-030.emf", "emf/libuemf/test_libuemf_p_ref.emf"};

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (colourDistance(image.pixel(x, y), qRgb(255, 255, 255)) > 0) return true;
    return false;
}

TEST(MetafileSamples, EveryValidFileLoadsAndDrawsInk)
{
    const QStringList files = validSamples();
    ASSERT_GT(files.size(), 60);
    for (const QString& sample : files) {
        SCOPED_TRACE(sample.toStdString());
        std::shared_ptr<const Metafile> metafile;
        ASSERT_NO_THROW(metafile = Metafile::read(readSample(sample)));
        const QSize natural = metafile->size();
        ASSERT_GT(natural.width(), 0);
        ASSERT_GT(natural.height(), 0);
        // Some natural sizes are posters; a bounded copy keeps the run quick.
        const QSize drawn =
            natural.scaled(QSize(600, 600).boundedTo(natural).expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
        const QImage image = render(*metafile, drawn.expandedTo(QSize(1, 1)));
        ASSERT_FALSE(image.isNull());
        const bool inkless = std::any_of(kInkless.begin(), kInkless.end(),
                                         [&](const QString& name) { return sample.endsWith(name); });
        EXPECT_EQ(hasInk(image), !inkless);
    }
}

// The libemf2svg file of this name differs from a valid file of that suite only in the padding
// after strings and in unused font-name fields; nothing in it contradicts itself, so it reads.
const QString kCorruptedOnlyInPadding = "bad_corrupted_2014-12-07-140817.emf";

TEST(MetafileSamples, EveryDamagedFileFailsAsNotValid)
{
    QStringList files = samplesIn("wmf/broken", ".wmf") + samplesIn("emf/broken", ".emf");
    for (const QString& sample : samplesIn("emf/libemf2svg-corrupted", ".emf"))
        if (!sample.endsWith(kCorruptedOnlyInPadding)) files << sample;
    ASSERT_EQ(files.size(), 18 + 17 + 20);
    for (const QString& sample : files)
        EXPECT_EQ(loadFailure(sample), "Metafile is not valid") << sample.toStdString();
}

TEST(MetafileSamples, NaturalSizesAtNinetySixPixelsAnInch)
{
    struct Case {
        const char* sample;
        QSize size;
    };
    const Case cases[] = {
        // Placeable: the bounding box at its units per inch.
        {"wmf/twelvemonkeys/test.wmf", {133, 106}}, // 841x673 at 606
        {"wmf/pillow/drawing.wmf", {109, 109}},     // 1369 at 1200
        {"wmf/wmf2svg/fulltest.wmf", {1056, 816}},  // 11 x 8.5 in
        {"wmf/libwmf/arrow01.wmf", {169, 158}},     // a box away from the origin
        // Plain: the window extent, a logical unit to the pixel.
        {"wmf/generated/drawing_nonplaceable.wmf", {1369, 1369}},
        // Plain without a window: the extent of what the records draw.
        {"wmf/libwmf/bitblt.wmf", {700, 600}},
        {"wmf/libwmf/test.wmf", {920, 570}}, // its last filled region reaches 920
        // EMF: the frame, in hundredths of a millimetre.
        {"emf/pillow/drawing.emf", {109, 109}},
        {"emf/python-pptx/pic.emf", {2178, 1411}}, // 576.51 x 373.59 mm
    };
    for (const Case& c : cases) {
        std::shared_ptr<const Metafile> metafile = Metafile::read(readSample(c.sample));
        EXPECT_EQ(metafile->size(), c.size) << c.sample;
    }
}

// Reference renderings come from other players, with other fonts and antialiasing; the measure is
// inkAgreement (see metafile_support.h). Each threshold sits some 0.05 to 0.1 below our score: a
// missing shape, a wrong colour or a shifted mapping costs more than that. Scores stay well below
// 1 where text is much of the ink (other fonts), and for the Pillow and libwmf WMF references,
// whose players fit the extent the records draw rather than the placeable box: drawing.wmf draws
// its circle partly outside its own window, which fills the box here, so we crop it. The libwmf
// player also reads a placeable box in the window's units: clock.wmf and wizard.wmf come out some
// 2% larger here than there.
TEST(MetafileSamples, DrawingsMatchTheSuitesReferences)
{
    struct Case {
        const char* sample;
        const char* reference;
        double threshold;
        int croppedHeight; // the part of the reference that shows the picture; 0 for all of it
    };
    const Case cases[] = {
        {"wmf/pillow/drawing.wmf", "wmf/pillow/drawing_wmf_ref.png", 0.55, 0},     // 0.61
        {"wmf/pillow/drawing.wmf", "wmf/pillow/drawing_wmf_ref_144.png", 0.55, 0}, // 0.60
        {"emf/pillow/drawing.emf", "emf/pillow/drawing_emf_ref.png", 0.95, 0},     // 1.000
        {"wmf/imagemagick/clock.wmf", "wmf/imagemagick/clock_ref.gif", 0.68, 0},   // 0.74
        {"wmf/imagemagick/wizard.wmf", "wmf/imagemagick/wizard_ref.gif", 0.58, 0}, // 0.64
        {"wmf/wmf2svg/fulltest.wmf", "wmf/wmf2svg/fulltest.png", 0.78, 0},         // 0.83
        // The reference leaves the last row of panels (EMF+ and direct records) blank.
        {"emf/wmf2svg/fulltest.emf", "emf/wmf2svg/fulltest.png", 0.82, 560}, // 0.88
    };
    for (const Case& c : cases) {
        QImage reference(samplePath(c.reference));
        ASSERT_FALSE(reference.isNull()) << c.reference;
        if (reference.hasAlphaChannel()) {
            QImage flat(reference.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter(&flat).drawImage(0, 0, reference);
            reference = flat;
        }
        QImage ours = render(*Metafile::read(readSample(c.sample)), reference.size());
        if (c.croppedHeight) {
            reference = reference.copy(0, 0, reference.width(), c.croppedHeight);
            ours = ours.copy(0, 0, ours.width(), c.croppedHeight);
        }
        const double score = inkAgreement(ours, reference);
        std::printf("%s: ink agreement %.3f (threshold %.2f)\n", c.reference, score, c.threshold);
        EXPECT_GE(score, c.threshold) << c.reference;
    }
}

} // namespace
