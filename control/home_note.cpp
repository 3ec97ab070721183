/*
 * Keeps one text file in step with a memo. FormCreate reads the file into Memo1 and remembers the
 * encoding found; Button2Click writes the memo's text back with that encoding, while Button1Click
 * just closes the window and writes nothing.
 */
#include "control/home_note.h"

#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/memo.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"

TForm4* Form4 = nullptr;

namespace {

const QString kNoteFile = QStringLiteral("c:\\orvik\\md.kk");

} // namespace

TForm4::TForm4()
    : TForm({.caption = "Orvik - Home",
             .border = BorderStyle::None,
             .place = {319, 132},
             .clientSize = {368, 346},
             .colour = clBlack})
{
    Image1 = new TImage(this, {-8, 0, 377, 49});
    Image1->LoadBuiltInPicture(":/art/home_note/banner.jpg");
    Memo1 = new TMemo(this, {8, 64, 353, 249}, {});
    Memo1->setLook(clBlack, pixelFont(QStringLiteral("Times New Roman"), 19, {.italic = true}), clLime);
    Memo1->setVerticalScrollBar(false);
    Button1 = new TButton(this, {184, 312, 179, 25}, QStringLiteral("&Exit"));
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new TButton(this, {8, 312, 177, 25}, QStringLiteral("&Save"));
    Button2->OnClick = [this] { Button2Click(); };
    // Puts the caret in the note, so typing goes there rather than to a button.
    Memo1->setFocus();
}

void TForm4::FormCreate()
{
    Memo1->Clear();
    const TextLines note = readTextLines(kNoteFile);
    encoding_ = note.encoding;
    Memo1->setLines(note.lines);
}

void TForm4::Button1Click()
{
    Close();
}

void TForm4::Button2Click()
{
    // The encoding that writeText returns replaces the one kept, so the next save starts from what
    // this one reported.
    encoding_ = writeText(kNoteFile, Memo1->Text(), encoding_);
    Memo1->Add(QStringLiteral(" file ok! "));
}
