// The picture type: which kind a name asks for, loading through the drive map, and where a
// picture is drawn in its control.
#include "platform/app/failure.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_display.h"
#include "platform/system/drives.h"
#include "tests/failure_message.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What an action fails with, run in a child process so that one that blocks, or reads until memory
// runs out, fails its case instead of hanging or ending the test run.
QString failureInChild(const std::function<void()>& action, std::chrono::milliseconds limit)
{
    // The pipe carries the message from child to parent, and its end of file also tells the parent
    // that the child is done.
    int channel[2];
    if (pipe(channel) != 0) return "(no pipe)";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
#if !defined(__SANITIZE_ADDRESS__)
        // Four GiB (4 << 30 bytes) of address space: reading an endless file then ends in a failed
        // allocation within the child. AddressSanitizer reserves far more address space than that
        // for itself, so its builds go without the limit.
        const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        QByteArray message;
        try {
            message = failureOf(action).toUtf8();
        } catch (...) {
            // Nothing may unwind past this point, or the child would carry on with the parent's
            // tests as a second copy of the run.
            message = "(ended by an exception that is not a failure)";
        }
        const ssize_t written = write(channel[1], message.constData(), size_t(message.size()));
        // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers, both of which the
        // child has copied from the parent.
        _exit(written == message.size() ? 0 : 1);
    }
    // The parent has to drop its own writing end, or read would never report end of file, even
    // after the child has ended.
    close(channel[1]);
    QByteArray message;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{channel[0], POLLIN, 0};
        // The time left is recomputed on each turn, so a child that writes in pieces gets no extra
        // time. The check for zero or less comes before poll, because a negative timeout would
        // make poll wait without limit.
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) break;
        char piece[256];
        const ssize_t got = read(channel[0], piece, sizeof piece);
        if (got > 0) message.append(piece, got);
        // A read of 0 bytes is the end of file, which comes once the child's writing end closes,
        // whether it exited or crashed.
        ended = got <= 0;
    }
    close(channel[0]);
    // The child is killed only when it has not closed its end; waitpid then runs in both cases, so
    // no zombie is left and the wait cannot last.
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ended) return "(still running after the time limit)";
    // A crash closes the pipe just as a normal end does, so only the status tells a crash from an
    // empty message, which would mean success.
    if (WIFSIGNALED(status)) return QString("(ended by signal %1)").arg(WTERMSIG(status));
    return QString::fromUtf8(message);
}

TEST(PictureKind, ByTheExtensionOfTheLastPathElementInAnyCase)
{
    using Kind = TPicture::Kind;
    // The dot that counts is the last one of the last path element: "a.tar.bmp" is a bitmap, while
    // the dot in "mis.fotos" belongs to a folder and leaves "playa" without an extension. A name
    // that ends in its dot counts as having none, too.
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"C:\\fotos\\playa.jpg", Kind::Jpeg},
        {"PLAYA.JPEG", Kind::Jpeg},
        {"c:\\a.Bmp", Kind::Bitmap},
        {"icono.ICO", Kind::Icon},
        {"dibujo.wmf", Kind::Metafile},
        {"dibujo.EMF", Kind::Metafile},
        {"", Kind::Empty},
        {"C:\\fotos\\playa", Kind::Empty},
        {"punto.", Kind::Empty},
        {"C:\\mis.fotos\\playa", Kind::Empty},
        {"a.tar.bmp", Kind::Bitmap},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureKindOf(c.name), c.kind) << c.name;
    // An extension that is present but unknown is a failure, not an empty kind, and the message
    // repeats it in the letter case it was given.
    EXPECT_EQ(failureOf([] { pictureKindOf("C:\\nube.GIF"); }), "Unknown picture file extension (.GIF)");
    EXPECT_EQ(failureOf([] { pictureKindOf("x.jpg.txt"); }), "Unknown picture file extension (.txt)");
}

TEST(PictureLoad, ReplacesThePictureOnlyWhenReadCompletely)
{
    QTemporaryDir home;
    // The home must be set before the drive map is asked for: the test makes no drives/c itself,
    // yet writes its files straight into it.
    qputenv("ORVIK_HOME", home.path().toUtf8());
    const QString folder = home.path() + "/drives/c";
    DriveMap::instance();
    QImage red(7, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + "/rojo.bmp"));
    QFile broken(folder + "/roto.bmp");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM not a bitmap at all, just some bytes that go on for a while");
    broken.close();

    TPicture picture;
    // The file on disk is rojo.bmp, so this also needs a lookup that ignores case.
    picture.LoadFromFile("C:\\ROJO.BMP");
    EXPECT_EQ(picture.kind(), TPicture::Kind::Bitmap);
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(7, 3));

    EXPECT_EQ(failureOf([&] { picture.LoadFromFile("C:\\roto.bmp"); }), "Bitmap image is not valid");
    EXPECT_EQ(failureOf([&] { picture.LoadFromFile("C:\\falta.jpg"); }), "Cannot open file C:\\falta.jpg");
    EXPECT_EQ(failureOf([&] { picture.LoadFromFile("C:\\"); }), "") << "no extension: nothing read";
    EXPECT_TRUE(picture.isEmpty()) << "a name without an extension gives the empty picture";

    // The load of "C:\\" has just emptied the picture, so it is filled again to give the next
    // failed load something to keep.
    picture.LoadFromFile("c:\\rojo.bmp");
    EXPECT_EQ(failureOf([&] { picture.LoadFromFile("C:\\roto.bmp"); }), "Bitmap image is not valid");
    EXPECT_EQ(picture.image().pixel(0, 0), QColor(Qt::red).rgb()) << "a failed load keeps the picture";
}

TEST(PictureLoad, AnythingButARegularFileFailsAtOnce)
{
    QTemporaryDir home;
    qputenv("ORVIK_HOME", home.path().toUtf8());
    const QString folder = home.path() + "/drives/c";
    DriveMap::instance();
    const QByteArray fifo = QFile::encodeName(folder + "/fondo.jpg");
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0); // no writer: opening it to read would wait for one
    // The link has a picture's extension but leads to the fifo, so looking at the link itself
    // instead of its target is not enough.
    ASSERT_TRUE(QFile::link(folder + "/fondo.jpg", folder + "/tubo.bmp"));
    // The two devices open without trouble and never reach an end of file, so a loader that reads
    // everything would only stop when memory runs out.
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "/cero.bmp"));
    ASSERT_TRUE(QFile::link("/dev/urandom", folder + "/azar.jpg"));
    ASSERT_TRUE(QDir(folder).mkdir("x.jpg"));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(folder + "/enchufe.bmp");
    // Strictly less, so that at least one byte of the zeroed address remains to end the path after
    // the copy.
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding creates the socket's entry in the folder, which is all the case needs; nobody has to
    // listen.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    for (const char* name : {"fondo.jpg", "tubo.bmp", "cero.bmp", "azar.jpg", "enchufe.bmp", "x.jpg"}) {
        const QString windowsPath = QString("C:\\%1").arg(name);
        const auto start = std::chrono::steady_clock::now();
        const QString failure =
            failureInChild([&] { TPicture().LoadFromFile(windowsPath); }, std::chrono::seconds(5));
        EXPECT_EQ(failure, "Cannot open file " + windowsPath) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name;
    }
    close(listener);
}

TEST(PictureLoad, AMetafileHasItsNaturalSizeAndDrawsAtAnySize)
{
    QTemporaryDir home;
    qputenv("ORVIK_HOME", home.path().toUtf8());
    const QString folder = home.path() + "/drives/c";
    DriveMap::instance();
    ASSERT_TRUE(QFile::copy(ORVIK_SAMPLES "/emf/pillow/drawing.emf", folder + "/dibujo.emf"));
    ASSERT_TRUE(QFile::copy(ORVIK_SAMPLES "/wmf/broken/truncated_half.wmf", folder + "/roto.wmf"));

    TPicture picture;
    picture.LoadFromFile("C:\\dibujo.emf");
    EXPECT_EQ(picture.kind(), TPicture::Kind::Metafile);
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(109, 109));
    QImage stretched(300, 200, QImage::Format_RGB32);
    stretched.fill(Qt::white);
    QPainter painter(&stretched);
    picture.draw(painter, QRect(0, 0, 300, 200));
    painter.end();
    // The point (150, 100) is the middle of the 300 x 200 target and lies outside the natural 109
    // pixels of width, so a drawing left unscaled in the corner would not reach it.
    EXPECT_NE(stretched.pixel(150, 100), qRgb(255, 255, 255)) << "the drawing fills the rectangle";

    EXPECT_EQ(failureOf([&] { picture.LoadFromFile("C:\\roto.wmf"); }), "Metafile is not valid");
    EXPECT_EQ(picture.kind(), TPicture::Kind::Metafile) << "a failed load keeps the picture";
    EXPECT_EQ(picture.Width(), 109);
}

TEST(PictureDisplay, StretchedCentredOrFromTheTopLeftCorner)
{
    // Centring places the picture at half of control minus picture on each axis. For 600 rows in
    // 553 that is -47 / 2 = -23, and for 33 in 20 it is -13 / 2 = -6; rounding down instead would
    // give -24 and -7. The icon in the last row gets (633 - 32) / 2 = 300 and (513 - 32) / 2 =
    // 240.
    const struct {
        QSize picture;
        QSize control;
        bool stretch, centre, icon;
        QRect drawn;
    } cases[] = {
        {{800, 600}, {801, 553}, false, false, false, {0, 0, 800, 600}},
        {{800, 600}, {801, 553}, false, true, false, {0, -23, 800, 600}}, // cut 23 rows above, 24 below
        {{800, 600}, {801, 553}, true, true, false, {0, 0, 801, 553}},    // stretching wins over centring
        {{100, 50}, {105, 49}, false, true, false, {2, 0, 100, 50}},      // offsets truncated toward zero
        {{33, 33}, {20, 20}, false, true, false, {-6, -6, 33, 33}},
        {{32, 32}, {633, 513}, true, false, true, {0, 0, 32, 32}}, // an icon is never scaled
        {{32, 32}, {633, 513}, false, true, true, {300, 240, 32, 32}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureRect(c.picture, c.control, c.stretch, c.centre, c.icon), c.drawn)
            << c.picture.width() << "x" << c.picture.height() << " in " << c.control.width() << "x"
            << c.control.height();
}

} // namespace
