// The image viewer with the real window set: its picture area and menu, the drawing rules seen in
// the painted window, its own picture dialog and the pictures it puts on the desktop.
#include "platform/controls/image.h"
#include "platform/controls/popup_menu.h"
#include "platform/graphics/colour.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/qt_print.h"
#include "tests/write_file.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace {

const QString kPhotos = QStringLiteral("C:\\fotos\\");

// A picture whose every pixel tells where it lies in the picture: red and green are x and y
// modulo 256, blue their high parts.
QRgb patternAt(int x, int y)
{
    return qRgb(x & 255, y & 255, (x >> 8) * 16 + (y >> 8));
}

class ImageViewer : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        photos_ = orvikHome() + "/drives/c/fotos/";
        ASSERT_TRUE(QDir().mkpath(photos_));
        ASSERT_TRUE(QDir().mkpath(orvikHome() + "/drives/c/orvik"));
        writeFile(orvikHome() + "/drives/c/orvik/md.kk", "Bienvenido\r\n");
        startWindowSet();
        // Start-up leaves the Program Center's folder current; the dialog opens on the one entered last.
        DriveMap::instance().setCurrentDirectory("C:\\fotos");
    }

    static void corrupt(const QString& path, qint64 at, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(bytes) == bytes.size());
    }
    void writePattern(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, patternAt(x, y));
        ASSERT_TRUE(image.save(photos_ + name, "BMP"));
    }
    void writePlain(const QString& name, QSize size, const QColor& colour, const char* format = "BMP")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(photos_ + name, format));
    }

    static void choose(const char* name)
    {
        QAction* entry = Form12->findChild<QAction*>(name);
        ASSERT_NE(entry, nullptr) << name;
        entry->trigger();
    }
    // The window's client area as painted.
    static QImage painted() { return Form12->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Every pixel of the client area is the pattern picture's pixel under it, with the
    // picture's top-left corner at `corner` of the client area, or black where it does not reach.
    static void expectPatternAt(QPoint corner, QSize size)
    {
        const QImage seen = painted();
        ASSERT_EQ(seen.size(), QSize(634, 500));
        int wrong = 0;
        QString first;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) {
                const QPoint p = QPoint(x, y) - corner;
                const bool onPicture = x < 633 && QRect(QPoint(), size).contains(p);
                const QRgb wanted = onPicture ? patternAt(p.x(), p.y()) : qRgb(0, 0, 0);
                if (seen.pixel(x, y) != wanted && wrong++ == 0)
                    first = QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        EXPECT_EQ(wrong, 0) << "first wrong pixel at " << first.toStdString();
    }

    QString photos_;
};

TEST_F(ImageViewer, FreshViewerIsBlackWithItsPictureAreaAndMenu)
{
    EXPECT_EQ(Form12->Image1->geometry(), QRect(0, -8, 633, 513));
    EXPECT_TRUE(Form12->Image1->Picture().isEmpty());
    EXPECT_FALSE(Form12->Image1->Stretch());
    EXPECT_FALSE(Form12->Image1->Center());
    EXPECT_EQ(Form12->OpenPictureDialog1.FileName(), "");

    Form12->Show();
    settle();
    EXPECT_EQ(painted(), [] {
        QImage black(634, 500, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }());

    struct Entry {
        QString name;
        QString caption;
        bool level;
    };
    const auto entries = [](const QMenu* menu) {
        QList<Entry> seen;
        for (const QAction* a : menu->actions())
            seen.append({a->objectName(), a->text(), a->menu() != nullptr});
        return seen;
    };
    const QList<Entry> top = entries(Form12->PopupMenu1);
    const QList<Entry> wanted = {
        {"CargarNuevaImagen1", "&Cargar Nueva Imagen", false},
        {"CentrarImagen2", "Centrar Imagen", false},
        {"MostrarImagenenelEscritorio1", "Mostrar Imagen en Escritorio", false},
        {"CentrarImagen1", "Tamaño de la Imagen", true},
        {"AbrirNuevaImagen1", "&Salir del Visor", false},
    };
    ASSERT_EQ(top.size(), wanted.size());
    for (qsizetype i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].name, wanted[i].name);
        EXPECT_EQ(top[i].caption, wanted[i].caption);
        EXPECT_EQ(top[i].level, wanted[i].level);
    }
    const QList<Entry> size = entries(Form12->PopupMenu1->actions()[3]->menu());
    ASSERT_EQ(size.size(), 2);
    EXPECT_EQ(size[0].name, "TamaoReal1");
    EXPECT_EQ(size[0].caption, "Tamaño Real");
    EXPECT_EQ(size[1].name, "TamaoAjustado1");
    EXPECT_EQ(size[1].caption, "Tamaño Ajustado");
}

TEST_F(ImageViewer, RightClickOnThePictureOpensTheMenuAndTheLastColumnNone)
{
    Form12->Show();
    settle();
    struct RightClick {
        QPoint where;
        bool opens;
    };
    const RightClick clicks[] = {{{300, 250}, true}, {{0, 0}, true}, {{632, 499}, true}, {{633, 250}, false}};
    for (const RightClick& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.where.x() << ", " << c.where.y());
        QWidget* target = Form12->childAt(c.where) ? Form12->childAt(c.where) : Form12;
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(Form12, c.where),
                                Form12->mapToGlobal(c.where));
        QApplication::sendEvent(target, &event);
        EXPECT_EQ(Form12->PopupMenu1->isVisible(), c.opens);
        Form12->PopupMenu1->close();
    }
}

TEST_F(ImageViewer, DrawingFollowsCentringAndStretching)
{
    writePattern("chica.bmp", {101, 51});
    writePattern("grande.bmp", {700, 601});
    writePlain("azul.bmp", {20, 10}, Qt::blue);
    Form12->Show();
    answerPictureDialog("chica.bmp");
    choose("CargarNuevaImagen1");
    // At its own size from the area's corner, its top 8 rows above the client area.
    expectPatternAt({0, -8}, {101, 51});

    choose("CentrarImagen2");
    expectPatternAt({(633 - 101) / 2, (513 - 51) / 2 - 8}, {101, 51});

    // Larger than the area: the offsets are negative, truncated toward zero, and the picture is
    // cut evenly (33 columns on the left, 34 on the right).
    Form12->Image1->LoadPicture(kPhotos + "grande.bmp");
    expectPatternAt({-33, -44 - 8}, {700, 601});

    choose("TamaoAjustado1");
    Form12->Image1->LoadPicture(kPhotos + "azul.bmp");
    const QImage stretched = painted();
    for (const QPoint p : {QPoint(0, 0), QPoint(632, 0), QPoint(0, 499), QPoint(632, 499), QPoint(316, 250)})
        EXPECT_EQ(stretched.pixelColor(p), QColor(Qt::blue)) << p.x() << ", " << p.y();
    EXPECT_EQ(stretched.pixelColor(633, 250), clBlack) << "the last column shows the window";

    // Centring stays on once set.
    choose("TamaoReal1");
    Form12->Image1->LoadPicture(kPhotos + "chica.bmp");
    expectPatternAt({266, 223}, {101, 51});
    EXPECT_TRUE(Form12->Image1->Center());
}

TEST_F(ImageViewer, AnIconIsNeverScaled)
{
    QFile::copy(":/art/desktop/icon_image_viewer.ico", photos_ + "icono.ico");
    Form12->Show();
    Form12->Image1->LoadPicture(kPhotos + "icono.ico");
    ASSERT_EQ(Form12->Image1->Picture().Width(), 32);
    const QImage natural = painted();
    choose("TamaoAjustado1");
    EXPECT_EQ(painted(), natural);
    choose("CentrarImagen2");
    EXPECT_EQ(painted(), natural) << "stretched, centring has no effect";
    bool drawn = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            drawn = drawn || natural.pixelColor(x, y) != clBlack;
    EXPECT_TRUE(drawn);
}

TEST_F(ImageViewer, PictureDialogNamesAndTheirFailures)
{
    writePlain("azul.bmp", {20, 10}, Qt::blue);
    writePlain("photo.JPG", {64, 48}, Qt::green, "JPG");
    writeFile(photos_ + "anim.gif", "GIF89a");
    writePlain("roto.bmp", {20, 10}, Qt::blue);
    corrupt(photos_ + "roto.bmp", 28, "\x07"); // 7 bits a pixel
    writeFile(photos_ + "roto.jpg", QByteArray("\xff\xd8\xff\xd9", 4));
    writeFile(photos_ + "sin_extension", "cualquier cosa");

    Form12->Show();
    answerPictureDialog({});
    choose("CargarNuevaImagen1");
    EXPECT_TRUE(Form12->Image1->Picture().isEmpty()) << "a cancel before any choice loads nothing";

    struct Choice {
        QString typed;
        QString message; // the error box's text; empty when none shows
        int widthAfter;  // 0: the empty picture
    };
    const Choice choices[] = {
        {"azul.bmp", "", 20},
        {"anim.gif", "Unknown picture file extension (.gif)", 20},
        {"nada.jpg", "Cannot open file C:\\fotos\\nada.jpg.", 20},
        {"roto.bmp", "Bitmap image is not valid.", 20},
        {"roto.jpg", "JPEG error #", 20},
        {"photo.JPG", "", 64},
        {"sin_extension", "", 0},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.typed.toStdString());
        QString seen;
        answerPictureDialog(
            c.typed, c.message.isEmpty() ? std::function<void(QWidget*)>() : [&](QWidget*) {
                seen = errorBoxOnTop().text;
                acceptErrorBox();
            });
        choose("CargarNuevaImagen1");
        if (c.message.isEmpty())
            EXPECT_EQ(seen, "");
        else
            EXPECT_TRUE(seen.startsWith(c.message)) << seen.toStdString();
        EXPECT_EQ(Form12->Image1->Picture().Width(), c.widthAfter);
        EXPECT_EQ(Form12->OpenPictureDialog1.FileName(), kPhotos + c.typed);
        EXPECT_TRUE(Form12->isVisible());
    }
    const QImage shown = painted();
    EXPECT_EQ(shown.pixelColor(10, 10), clBlack) << "the empty picture draws nothing";

    // A cancel loads the file last confirmed again, as it is now.
    answerPictureDialog("azul.bmp");
    choose("CargarNuevaImagen1");
    writePlain("azul.bmp", {40, 30}, Qt::blue);
    answerPictureDialog({});
    choose("CargarNuevaImagen1");
    EXPECT_EQ(Form12->Image1->Picture().Width(), 40);

    // Leaving the menu by its last entry changes nothing and opens nothing.
    choose("AbrirNuevaImagen1");
    EXPECT_EQ(Form12->Image1->Picture().Width(), 40);
    EXPECT_FALSE(Form12->Image1->Stretch());
    EXPECT_FALSE(Form12->Image1->Center());
    EXPECT_EQ(Form12->OpenPictureDialog1.FileName(), kPhotos + "azul.bmp");
}

TEST_F(ImageViewer, DesktopGetsTheDialogsFileNotThePictureOnShow)
{
    writePlain("azul.bmp", {20, 10}, Qt::blue);
    writePlain("rojo.bmp", {30, 30}, Qt::red);
    Form12->Show();
    const int designed = Form1->Image1->Picture().Width();

    // Before any confirmed choice, and after a load by another window, nothing happens.
    choose("MostrarImagenenelEscritorio1");
    Form12->Image1->LoadPicture(kPhotos + "rojo.bmp");
    choose("MostrarImagenenelEscritorio1");
    EXPECT_EQ(Form1->Image1->Picture().Width(), designed);

    answerPictureDialog("azul.bmp");
    choose("CargarNuevaImagen1");
    Form12->Image1->LoadPicture(kPhotos + "rojo.bmp"); // as the disk explorer does
    choose("MostrarImagenenelEscritorio1");
    EXPECT_EQ(Form1->Image1->Picture().Width(), 20);
    EXPECT_EQ(Form12->Image1->Picture().Width(), 30) << "the viewer's own picture stays";
    EXPECT_EQ(Form12->OpenPictureDialog1.FileName(), kPhotos + "azul.bmp");

    // The file gone: the error box, and the desktop keeps its picture.
    ASSERT_TRUE(QFile::remove(photos_ + "azul.bmp"));
    onNextModal([](QWidget*) {
        EXPECT_EQ(errorBoxOnTop().text, "Cannot open file C:\\fotos\\azul.bmp.");
        acceptErrorBox();
    });
    choose("MostrarImagenenelEscritorio1");
    EXPECT_EQ(Form1->Image1->Picture().Width(), 20);
}

TEST_F(ImageViewer, CentredOnTheDesktopAtTheFirstShowingOnly)
{
    const QRect desktop = Form12->screen()->virtualGeometry();
    onNextModal([&](QWidget* top) {
        EXPECT_EQ(top, Form12);
        // The frame is not known before the first showing, so the centring is good to its width.
        const QPoint off = Form12->frameGeometry().center() - desktop.center();
        EXPECT_LE(off.manhattanLength(), 6) << off.x() << "," << off.y();
        Form12->move(10, 20);
        Form12->Close();
    });
    QTest::mouseClick(Form1->Image14, Qt::LeftButton, {}, QPoint(5, 5));
    onNextModal([](QWidget*) {
        EXPECT_EQ(Form12->pos(), QPoint(10, 20));
        Form12->Close();
    });
    QTest::mouseClick(Form1->Image14, Qt::LeftButton, {}, QPoint(5, 5));

    // Shown modelessly (as the quick bar does), it cannot be shown modally as well.
    Form12->Show();
    onNextModal([](QWidget*) {
        EXPECT_EQ(errorBoxOnTop().text, "Cannot make a visible window modal.");
        acceptErrorBox();
    });
    QTest::mouseClick(Form1->Image14, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Form12->isVisible());
    EXPECT_FALSE(Form12->isModalShowing());
}

} // namespace
