/*
 * Builds the two text files that go with the pictures, both from the same list and in its order.
 * One is a resource list naming the paths; the other is a fixed Markdown introduction followed by
 * a table row for each file, with small helpers filling the format and image cells. Nothing here
 * touches the disk: both functions return UTF-8 bytes for the caller to write.
 */
#include "documents.h"

namespace {

QString formatName(FileType type)
{
    switch (type) {
    case FileType::Bmp:
        return "BMP";
    case FileType::Jpeg:
        return "JPEG";
    case FileType::Ico:
        return "ICO";
    }
    return {};
}

// Joins one size per entry. An ICO with 32 x 32 at 4 bits and 16 x 16 at 8 bits gives "32 x 32,
// 4-bit + 16 x 16, 8-bit"; a JPEG gives its size alone.
QString images(const ArtFile& file)
{
    QStringList parts;
    for (const ImageEntry& entry : file.images) {
        QString part = QString("%1 x %2").arg(entry.size.width()).arg(entry.size.height());
        if (file.type != FileType::Jpeg) part += QString(", %1-bit").arg(entry.bitsPerPixel);
        parts.append(part);
    }
    return parts.join(" + ");
}

// Ends with the table's header and separator rows and a newline, so that readme() can append rows
// directly. A blank line in between would end the table.
const char* const kIntroduction = R"(# Artwork

Every picture, icon and glyph the windows show. The files are generated: `art/generate` builds the
drawing program in `art/generator/` and rewrites every file here, this README and `art.qrc`
included, the same bytes on every run. Change the drawings there, never the files.

The files are compiled into the program by `art.qrc` (library `orvik_art`) under the prefix
`/art`: `desktop/background.bmp` is `:/art/desktop/background.bmp`.

## Style

- Panels: deep violet, lit from the top left: a light top and left edge, an ink bottom and right
  edge. Banners and headers darken from left to right and carry faint orbit lines.
- Lettering: names in a heavy slanted serif (DejaVu Serif Bold Italic), titles in DejaVu Sans
  Bold in light lavender-white, captions in letter-spaced lime capitals, the lime of the desktop
  clock.
- The emblem: a violet sphere in a tilted lime orbit, large on the background, small on headers
  and the menu picture.
- Icons: one 32-unit grid, every shape outlined in one pixel of ink so it reads on the black
  desktop and on the light grey of the quick bar alike; light from the top left.
- 16-colour pictures share one palette: black, white, silver, grey, dark grey, deep violet,
  violet, lavender, lime, green, red, amber, brown, blue, cyan, and magenta as the glyphs'
  transparent key (their bottom-left pixel). 256-colour icon entries carry a palette cut from
  their own colours; transparent pixels are set in the AND mask.
- Formats are classic: BMP files with a BITMAPINFOHEADER, bottom-up, rows padded to 4 bytes; ICO
  entries as DIBs with an AND mask; JPEG as baseline JFIF without chroma subsampling.

## Files

Sizes are width x height in pixels; "n-bit" is the bits per pixel (4-bit = 16 colours, 8-bit =
256 colours, 32-bit = colour with alpha). An ICO file holds the images listed, joined by "+".

| File | Window | Control | Role | Format | Images |
|---|---|---|---|---|---|
)";

} // namespace

// The paths are relative to the resource file itself, so it must be written to the folder they
// start from.
QByteArray resourceFile(const QList<ArtFile>& files)
{
    QByteArray out = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/art\">\n";
    for (const ArtFile& file : files)
        out += "        <file>" + file.path.toUtf8() + "</file>\n";
    out += "    </qresource>\n</RCC>\n";
    return out;
}

QByteArray readme(const QList<ArtFile>& files)
{
    QString out = kIntroduction;
    // One arg() call fills all six places in a single pass, so a "%1" inside a role or path stays
    // as text. Chained calls would replace it.
    for (const ArtFile& file : files)
        out += QString("| `%1` | %2 | %3 | %4 | %5 | %6 |\n")
                   .arg(file.path, file.window, file.control, file.role, formatName(file.type), images(file));
    return out.toUtf8();
}
