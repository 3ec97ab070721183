/*
 * Describes the art files as data: where each one lies, which window and control it belongs to,
 * which images it holds, and a closure that draws them. Desktop buttons, icons and button glyphs
 * go through small helpers that fill in the common parts, while the larger pictures are written
 * out in the list itself. Building the list draws nothing; a picture comes into being when a
 * caller passes one of the file's image entries to its render closure, so an icon with three
 * entries can be drawn at three sizes from one motif. The list is built once and then shared.
 */
#include "catalogue.h"

#include "glyphs.h"
#include "motifs.h"
#include "pictures.h"
#include "style.h"

#include <QPainter>

namespace {

// Window labels, kept in one place so that all files of a window carry the same text. They are
// constructed at program start, so catalogue() must not be called while another source file's
// globals are being initialised: these strings might not exist yet.
const QString inDesktop = "TForm1 desktop window";
const QString inCdrom = "TForm2 CD-ROM browser";
const QString inFloppy = "TForm3 floppy browser";
const QString inHomeNote = "TForm4 home note";
const QString inEditor = "TForm7 text editor";
const QString inMedia = "TForm8 media player";
const QString inDate = "TForm9 date window";
const QString inExplorer = "TForm10 disk explorer";
const QString inProgramCenter = "TForm14 Program Center";
const QString inOpenWith = "TForm15 open-with chooser";
const QString inQuickBar = "TForm16 quick bar";

// The common icon entries, all 32 x 32. The last number is the bits per pixel, and for the two
// smaller depths it gives the palette size: 8 bits make 256 colours, 4 bits make 16. The 4-bit
// depth also changes how drawnIcon paints.
const ImageEntry colour32{{32, 32}, 32};
const ImageEntry colours256{{32, 32}, 8};
const ImageEntry colours16{{32, 32}, 4};

// 16-colour entries are drawn flat and without antialiasing, so every pixel is a palette colour.
std::function<QImage(const ImageEntry&)> drawnIcon(motif::Draw motif)
{
    // The motif is captured by value because the closure is stored in the catalogue and runs after
    // this function has returned.
    return [motif](const ImageEntry& entry) {
        const bool sixteenColours = entry.bitsPerPixel == 4;
        // A named object, so that it lives until the closure returns and therefore spans the call
        // of motif; an unnamed temporary would be gone before the drawing starts.
        const style::FlatShading flat(sixteenColours);
        QImage image(entry.size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared first; whatever the motif leaves
        // unpainted stays transparent.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, !sixteenColours);
        // Motifs use a 32 x 32 grid whatever the entry's size. A 16 x 16 entry scales by 0.5 and a
        // 48 x 48 one by 1.5, so the point 20, 20 lands on 10, 10 or 30, 30. Dividing by 32.0
        // matters: whole-number division would give 0 for 16 and 1 for 48.
        p.scale(entry.size.width() / 32.0, entry.size.height() / 32.0);
        motif(p);
        return image;
    };
}

// A picture drawn for its size alone.
std::function<QImage(const ImageEntry&)> sized(std::function<QImage(QSize)> draw)
{
    // The entry's depth is dropped here, so the drawing function cannot adapt to it as drawnIcon
    // does. The pictures that use this are all 24-bit.
    return [draw](const ImageEntry& entry) { return draw(entry.size); };
}

// One motif serves every entry in images, each rendered separately at its own size and depth.
ArtFile icon(const QString& path, const QString& window, const QString& control, const QString& role,
             motif::Draw motif, QList<ImageEntry> images)
{
    return {path, window, control, role, FileType::Ico, std::move(images), drawnIcon(motif)};
}

// The label and caption are used twice, painted on the picture and quoted in the role text, so the
// description keeps in step with what is drawn.
ArtFile button(const QString& path, const QString& control, const QString& action, motif::Draw motif,
               const QString& label, const QString& caption)
{
    // The path's ending picks the format, with case counting: anything other than ".bmp" becomes a
    // JPEG. Of the desktop buttons, the media player's is the one stored as BMP.
    const FileType type = path.endsWith(".bmp") ? FileType::Bmp : FileType::Jpeg;
    // The three texts are filled in by a single arg call, so a percent sign inside one of them is
    // not taken for a placeholder. The closure copies motif, label and caption, since the
    // parameters are gone by the time it runs.
    return {path,
            inDesktop,
            control,
            QString("picture button: %1; reads \"%2\" over \"%3\"").arg(action, label, caption),
            type,
            {{{100, 50}, 24}},
            sized([=](QSize size) { return picture::pictureButton(size, motif, label, caption); })};
}

ArtFile glyphFile(const QString& path, const QString& window, const QString& control, const QString& motif,
                  glyph::Rows& rows)
{
    // The rows are captured by reference, so the table passed in must outlive the catalogue; a
    // local one would leave the closure dangling. The entry is ignored when drawing: strip gets
    // the rows alone, and the 32 x 16 declared here is room for two 16 x 16 images.
    return {path,
            window,
            control,
            "button glyph, normal and greyed image side by side, bottom-left colour transparent: " + motif,
            FileType::Bmp,
            {{{32, 16}, 4}},
            [&rows](const ImageEntry&) { return glyph::strip(rows); }};
}

// The order here is the order in which a walk over the catalogue meets the files, so it also sets
// the order of tiles on the contact sheet. Paths are relative to the art directory, which
// contactSheet puts in front of them.
QList<ArtFile> build()
{
    using namespace motif;
    // With the motif names brought in, a bare desktopBackground is the small icon motif, while
    // picture::desktopBackground is the 800 x 600 picture.
    return {
        {"desktop/background.bmp",
         inDesktop,
         "`Image1`",
         "background picture (rows 0-552 shown at first)",
         FileType::Bmp,
         {{{800, 600}, 24}},
         sized(picture::desktopBackground)},
        button("desktop/button_cdrom.jpg", "`Image2`", "opens the CD-ROM browser `Form2`", compactDisc,
               "CD-ROM", "Explorar"),
        button("desktop/button_floppy.jpg", "`Image3`", "opens the floppy browser `Form3`", floppyDisk,
               "Disquete", "Unidad A:"),
        button("desktop/button_home_note.jpg", "`Image4`", "opens the home note `Form4`", homeNote, "Nota",
               "Home"),
        button("desktop/button_shutdown.jpg", "`Image5`", "opens the shutdown dialog `Form6`", shutdown,
               "Apagar", "Salir"),
        button("desktop/button_text_editor.jpg", "`Image6`", "opens the text editor `Form7`", textEditor,
               "Editor", "de Texto"),
        button("desktop/button_graphic_console.jpg", "`Image7`", "opens the graphic console `Form5`",
               graphicConsole, "Consola", "Gráfica"),
        button("desktop/button_text_console.jpg", "`Image8`", "starts the text console program (kelmo.com)",
               textConsole, "Consola", "de Texto"),
        button("desktop/button_media_player.bmp", "`Image9`", "opens the media player `Form8`", mediaPlayer,
               "Multimedia", "Reproducir"),
        icon("desktop/icon_disk_explorer.ico", inDesktop, "`Image10`",
             "icon: opens the disk explorer `Form10`", diskExplorer, {colour32}),
        icon("desktop/icon_home_note.ico", inDesktop, "`Image11`", "icon: opens the home note `Form4`",
             homeNote, {colour32}),
        icon("desktop/icon_text_editor.ico", inDesktop, "`Image12`", "icon: opens the text editor `Form7`",
             textEditor, {colour32}),
        icon("desktop/icon_text_console.ico", inDesktop, "`Image13`",
             "icon: starts the text console program (kelmo.com)", textConsole, {colour32}),
        icon("desktop/icon_image_viewer.ico", inDesktop, "`Image14`", "icon: opens the image viewer `Form12`",
             imageViewer, {colour32}),
        icon("desktop/icon_graphic_console.ico", inDesktop, "`Image15`",
             "icon: opens the graphic console `Form5`; drawn in the top 25 rows its 33 x 25 control shows",
             graphicConsole, {colours16}),
        {"desktop/menu_entry.bmp",
         inDesktop,
         "`PopupMenu1` entries `Home1`, `Pantalla1`, `CambiarFondo1`, `ConsoladeComandos1`, `Configuracin1`, "
         "`Cdrom1`, `DiscoFlexible1`, `ExploradordeDisco1`, `EditarunTexto1`, `VisordeImagenes1`, "
         "`VisordeTexto1`, `ReproducirunVideo1`, `FechaActual1`, `Reloj1`, `UserMaster1`, `Salir1`",
         "menu picture shared by the sixteen top-level entries (drawn to be squeezed into 16 x 16): the "
         "emblem",
         FileType::Bmp,
         {{{100, 50}, 24}},
         sized(picture::menuEntry)},
        {"desktop/menu_interface.bmp",
         inDesktop,
         "`PopupMenu1` entry `OtrosZidadorsOperativos1`",
         "menu picture of \"Cambiar Interface Grafica\" (drawn to be squeezed into 16 x 16): two screens",
         FileType::Bmp,
         {{{100, 50}, 24}},
         sized(picture::menuInterfaceChoice)},

        {"cdrom_browser/header.bmp",
         inCdrom,
         "`Image1`",
         "header picture",
         FileType::Bmp,
         {{{400, 150}, 24}},
         sized([](QSize size) {
             // The rectangle is the whole picture here, unlike in the floppy header, where it
             // leaves out a margin.
             return picture::driveHeader(size, QRect(0, 0, 400, 150), compactDisc, "CD-ROM",
                                         "Unidad de disco compacto");
         })},
        glyphFile("cdrom_browser/glyph_exit.bmp", inCdrom, "`BitBtn1` (\"&Exit Cdrom\")",
                  "an open door with an arrow leading out", glyph::exitDoor),

        {"floppy_browser/header.bmp",
         inFloppy,
         "`Image1`",
         "header picture (297 x 97 shown; the \"&x\" button covers its bottom-right corner)",
         FileType::Bmp,
         {{{300, 100}, 24}},
         sized([](QSize size) {
             // The rectangle ends at column 287, nine short of the 297 columns shown, which leaves
             // a margin on the side where the button lies; its 97 rows are all those shown.
             return picture::driveHeader(size, QRect(0, 0, 288, 97), floppyDisk, "Disquete",
                                         "Disco flexible 3½");
         })},

        {"home_note/banner.jpg",
         inHomeNote,
         "`Image1`",
         "title banner (columns 8-384 and rows 0-48 shown)",
         FileType::Jpeg,
         {{{400, 50}, 24}},
         sized([](QSize size) {
             // QRect takes a corner and a size, so 8 and 377 mean columns 8 to 384, and 49 rows
             // from 0 mean rows 0 to 48: the part the role text gives as shown.
             return picture::titleBanner(size, QRect(8, 0, 377, 49), homeNote, "Orvik", "Home",
                                         "Nota de inicio");
         })},

        {"text_editor/banner.jpg",
         inEditor,
         "`Image1`",
         "title banner: OrvWrite, Editor de Texto (columns 0-496 and rows 0-23 shown)",
         FileType::Jpeg,
         {{{500, 25}, 24}},
         sized([](QSize size) {
             // The editor's image control is 25 rows high, but the memo starts at row 24 and
             // covers the last one, hence 24 rows here. The 497 columns are the window's client
             // width.
             return picture::titleBanner(size, QRect(0, 0, 497, 24), textEditor, "OrvWrite",
                                         "Editor de Texto", "");
         })},
        glyphFile("text_editor/glyph_new.bmp", inEditor, "`BitBtn1` (\"&Nuevo\")", "an eraser",
                  glyph::eraser),
        glyphFile("text_editor/glyph_open.bmp", inEditor, "`BitBtn2` (\"&Abrir\")",
                  "an open folder with a sheet", glyph::openFolder),
        glyphFile("text_editor/glyph_save.bmp", inEditor, "`BitBtn3` (\"&Guardar\")", "a floppy disk",
                  glyph::floppy),
        glyphFile("text_editor/glyph_copy.bmp", inEditor, "`BitBtn4` (\"&Copiar\")", "stacked pages",
                  glyph::pages),
        glyphFile("text_editor/glyph_paste.bmp", inEditor, "`BitBtn5` (\"&Pegar\")",
                  "a hand with coloured shapes", glyph::handWithShapes),
        glyphFile("text_editor/glyph_cut.bmp", inEditor, "`BitBtn6` (\"C&ortar\")", "a waste bin",
                  glyph::wasteBin),
        glyphFile("text_editor/glyph_exit.bmp", inEditor, "`BitBtn7` (\"&Salir\")", "a red tick",
                  glyph::tick),
        glyphFile("text_editor/glyph_font.bmp", inEditor, "`BitBtn8` (\"&Formato del Texto\")",
                  "a hand writing on a sheet", glyph::handWriting),
        glyphFile("text_editor/glyph_colour.bmp", inEditor, "`BitBtn9` (\"Colo&r de Fondo\")",
                  "a new sheet with rays", glyph::sheetWithRays),

        {"media_player/banner.bmp",
         inMedia,
         "`Image1`",
         "title banner: Orvik, Multimedia (columns 8-261 and rows 0-48 shown)",
         FileType::Bmp,
         {{{500, 50}, 24}},
         sized([](QSize size) {
             // The player window places its image at column -8 in a client area 254 wide, so the
             // first 8 columns are lost and the visible ones run from 8 to 8 + 254 - 1 = 261. A
             // change to that placement needs a matching change here. The player control starts at
             // row 48, so it covers the banner's last row once it is shown.
             return picture::titleBanner(size, QRect(8, 0, 254, 49), mediaPlayer, "Orvik", "Multimedia",
                                         "Vídeo y música");
         })},

        icon("date_window/icon.ico", inDate, "window icon (`Icon`)", "window icon: a microchip", microchip,
             {colours16}),
        icon("disk_explorer/icon.ico", inExplorer, "window icon (`Icon`)",
             "window icon: a disk and a magnifier", diskExplorer, {colours16}),
        icon("program_center/icon.ico", inProgramCenter, "`Image3`",
             "icon beside \"Orvik Brisal Version 1.0\"", motif::programCenter, {colours256}),

        icon("open_with_chooser/icon_image_viewer.ico", inOpenWith, "`Image1`",
             "icon of \"Visor de Imagenes Graficas\"", imageViewer, {colours256}),
        icon("open_with_chooser/icon_media_player.ico", inOpenWith, "`Image2`",
             "icon of \"Reproductor de Multimedia\"", mediaPlayer, {colours256}),
        icon("open_with_chooser/icon_text_console.ico", inOpenWith, "`Image4`",
             "icon of \"Consola VAZ Orvik\"", textConsole, {colours256}),
        icon("open_with_chooser/icon_text_editor.ico", inOpenWith, "`Image3`", "icon of \"Editor de Texto\"",
             textEditor, {colours16}),
        icon("open_with_chooser/icon_run_program.ico", inOpenWith, "`Image5`",
             "icon of \"Ejecutar Aplicación con  Windows\"", runProgram, {colours256}),

        icon("quick_bar/icon_disk_explorer.ico", inQuickBar, "`Image1`",
             "icon: shows the disk explorer `Form10`", diskExplorer, {colours256}),
        icon("quick_bar/icon_shutdown.ico", inQuickBar, "`Image2`", "icon: opens the shutdown dialog `Form6`",
             shutdown, {colours256}),
        icon("quick_bar/icon_text_editor.ico", inQuickBar, "`Image3`", "icon: shows the text editor `Form7`",
             textEditor, {colours256}),
        icon("quick_bar/icon_text_console.ico", inQuickBar, "`Image4`",
             "icon: starts the text console program (kelmo.com)", textConsole, {colours256}),
        icon("quick_bar/icon_background.ico", inQuickBar, "`Image5`", "icon: changes the desktop background",
             desktopBackground, {colours16, colours256}),
        icon("quick_bar/icon_graphic_console.ico", inQuickBar, "`Image6`",
             "icon: shows the graphic console `Form5`", graphicConsole, {{{16, 16}, 8}, colours256}),
        icon("quick_bar/icon_media_player.ico", inQuickBar, "`Image7`",
             "icon: shows the media player `Form8`", mediaPlayer, {colours256}),
        icon("quick_bar/icon_image_viewer.ico", inQuickBar, "`Image8`",
             "icon: shows the image viewer `Form12`", imageViewer, {colours256}),
        icon("quick_bar/icon_open_with.ico", inQuickBar, "`Image9`",
             "icon: shows the open-with chooser `Form15`", motif::openWith,
             {{{16, 16}, 8}, colours256, {{48, 48}, 8}}),
    };
}

} // namespace

// Callers share one constant list, so references to its entries stay good until the program's
// static objects are destroyed.
const QList<ArtFile>& catalogue()
{
    // Built on the first call; the language makes sure that two threads arriving together still
    // build it once.
    static const QList<ArtFile> files = build();
    return files;
}
