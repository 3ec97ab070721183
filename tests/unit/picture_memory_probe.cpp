// The child of the picture memory test: loads pictures one after another into the shell's picture
// holders, as their windows do, painting each window as it goes, and prints a line for each step:
// what the holder shows afterwards and the message, if any, the user saw. The parent measures its
// peak memory. Each argument is a step, "HOLDER=FILE":
//   viewer      a picture control at its own size, as the image viewer's
//   desktop     a picture control stretched over 800 x 600, as the desktop's background
//   preview     the picture dialog's preview pane, given the time to load
//   closed      a preview pane closed at once, its load left running
// Files: big and other (1080-byte run-length bitmaps of 10000 x 10000), small (64 x 64).
#include "platform/app/failure.h"
#include "platform/controls/image.h"
#include "platform/dialogs/picture_preview.h"
#include "platform/system/drives.h"
#include "tests/failure_message.h"
#include "tests/run_length_bitmap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QString shownSize(const TPicture& picture)
{
    return QStringLiteral("%1x%2").arg(picture.Width()).arg(picture.Height());
}

QString loadInto(TImage& image, QWidget& window, const QString& file)
{
    const QString failure = failureOf([&] { image.LoadPicture("C:\\" + file + ".bmp"); });
    window.repaint();
    const QString shown = shownSize(image.Picture());
    return failure.isEmpty() ? shown : failure + ", " + shown + " on show";
}

QString previewOf(PicturePreview& pane, const QString& path)
{
    pane.showFile(path);
    auto* name = pane.findChild<QLabel*>(QStringLiteral("pictureName"));
    const QString before = name->text();
    QElapsedTimer waited;
    waited.start();
    while (name->text() == before && waited.elapsed() < 10'000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    pane.repaint();
    return name->text();
}

} // namespace

int main(int argc, char** argv)
{
    // Ends with the test that started it, should that be stopped first.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QTemporaryDir home;
    qputenv("ORVIK_HOME", home.path().toUtf8());
    DriveMap::instance();
    const QString drive = home.path() + "/drives/c/";
    for (const auto& [name, side] :
         {std::pair("big", 10000), std::pair("other", 10000), std::pair("small", 64)}) {
        QFile file(drive + name + ".bmp");
        if (!file.open(QIODevice::WriteOnly) || file.write(runLengthBitmap(side)) < 0) return 3;
    }

    QWidget viewerWindow;
    viewerWindow.resize(634, 500);
    TImage viewer(&viewerWindow, {0, -8, 633, 513});
    QWidget desktopWindow;
    desktopWindow.resize(800, 600);
    TImage desktop(&desktopWindow, {0, 0, 800, 600});
    desktop.setStretch(true);
    PicturePreview preview;
    preview.resize(300, 400);
    for (QWidget* window : {&viewerWindow, &desktopWindow, static_cast<QWidget*>(&preview)})
        window->show();

    for (int i = 1; i < argc; ++i) {
        const QString step = QString::fromUtf8(argv[i]);
        const QString holder = step.section('=', 0, 0);
        const QString file = step.section('=', 1);
        QString outcome;
        if (holder == "viewer") {
            outcome = loadInto(viewer, viewerWindow, file);
        } else if (holder == "desktop") {
            outcome = loadInto(desktop, desktopWindow, file);
        } else if (holder == "preview") {
            outcome = previewOf(preview, drive + file + ".bmp");
        } else if (holder == "closed") {
            auto* closed = new PicturePreview;
            closed->showFile(drive + file + ".bmp");
            delete closed;
            outcome = "closed";
        } else {
            std::fprintf(stderr, "no such step: %s\n", argv[i]);
            return 2;
        }
        std::printf("%s: %s\n", argv[i], qPrintable(outcome));
        std::fflush(stdout);
    }
    // Left at once: tearing down is not the pictures' memory.
    _exit(0);
}
