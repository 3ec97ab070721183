// The child of the picture memory test: loads pictures one after another into the shell's picture
// holders, as their windows do, painting each window as it goes, and prints a line for each step:
// what the holder shows afterwards (its size and a hash of its pixels) and the message, if any, the
// user saw; and on its error output how long each load into a control took. The parent measures its
// peak memory. Each argument is a step, "HOLDER=FILE":
//   viewer      a picture control at its own size, as the image viewer's
//   explorer    a picture control at its own size, as the disk explorer's preview
//   desktop     a picture control stretched over 800 x 600, as the desktop's background
//   preview     the picture dialog's preview pane, given the time to load
//   closed      a preview pane closed at once, its load left running
// The files are in drive C of the home the parent gives (ORVIK_HOME).
#include "platform/app/failure.h"
#include "platform/controls/image.h"
#include "platform/dialogs/picture_preview.h"
#include "platform/system/drives.h"
#include "tests/failure_message.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QString shown(const TPicture& picture)
{
    const QImage& image = picture.image();
    const QString size = QStringLiteral("%1x%2").arg(picture.Width()).arg(picture.Height());
    if (image.isNull()) return size;
    const QByteArrayView pixels(image.constBits(), image.sizeInBytes());
    return size + QStringLiteral(" #%1").arg(qHash(pixels), 0, 16);
}

QString loadInto(TImage& image, QWidget& window, const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    const QString failure = failureOf([&] { image.LoadPicture("C:\\" + file); });
    std::fprintf(stderr, "        %s loaded in %.1f ms\n", qPrintable(file),
                 double(timer.nsecsElapsed()) / 1e6);
    window.repaint();
    return failure.isEmpty() ? shown(image.Picture()) : failure + ", " + shown(image.Picture()) + " on show";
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
    const QString drive = orvikHome() + "/drives/c/";

    QWidget viewerWindow;
    viewerWindow.resize(634, 500);
    TImage viewer(&viewerWindow, {0, -8, 633, 513});
    QWidget explorerWindow;
    explorerWindow.resize(666, 289);
    TImage explorer(&explorerWindow, {392, 40, 257, 233});
    QWidget desktopWindow;
    desktopWindow.resize(800, 600);
    TImage desktop(&desktopWindow, {0, 0, 800, 600});
    desktop.setStretch(true);
    PicturePreview preview;
    preview.resize(300, 400);
    for (QWidget* window : {&viewerWindow, &explorerWindow, &desktopWindow, static_cast<QWidget*>(&preview)})
        window->show();

    for (int i = 1; i < argc; ++i) {
        const QString step = QString::fromUtf8(argv[i]);
        const QString holder = step.section('=', 0, 0);
        const QString file = step.section('=', 1);
        QString outcome;
        if (holder == "viewer") {
            outcome = loadInto(viewer, viewerWindow, file);
        } else if (holder == "explorer") {
            outcome = loadInto(explorer, explorerWindow, file);
        } else if (holder == "desktop") {
            outcome = loadInto(desktop, desktopWindow, file);
        } else if (holder == "preview") {
            outcome = previewOf(preview, drive + file);
        } else if (holder == "closed") {
            auto* closed = new PicturePreview;
            closed->showFile(drive + file);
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
