/*
 * Edits one text in a memo, with nine buttons below it in two rows. The text and encoding_ change
 * together: loading sets both, clearing goes back to UTF-8, and saving hands encoding_ to
 * writeText and keeps what it returns. The look follows one path too: a handler updates the dialog
 * or the members, then showLook applies them to the memo.
 */
#include "apps/text_editor.h"

#include "platform/controls/bit_btn.h"
#include "platform/controls/image.h"
#include "platform/controls/memo.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pixel_font.h"

TForm7* Form7 = nullptr;

// The font dialog starts with a different font from the memo's, so the italic lime Arial lasts
// until the font button is first used.
TForm7::TForm7()
    : TForm({.caption = "OrvWrite",
             .border = BorderStyle::None,
             .place = {219, 109},
             .clientSize = {497, 426},
             .colour = clBlack}),
      FontDialog1(pixelFont(QStringLiteral("MS Sans Serif"), 11), clWindowText), ColorDialog1(clBlack),
      textFont_(pixelFont(QStringLiteral("Arial"), 13, {.italic = true})), textColour_(clLime)
{
    Image1 = new TImage(this, {0, 0, 505, 25});
    Image1->LoadBuiltInPicture(":/art/text_editor/banner.jpg");
    Memo1 = new TMemo(this, {0, 24, 497, 353}, {QStringLiteral("Memo1")});
    showLook();
    // Buttons 75 wide start 72 apart, so neighbours overlap by 3 columns; the seventh is 65 wide
    // to end at 432 + 65 = 497, the client width.
    BitBtn1 = button({0, 376, 75, 25}, "&Nuevo", "new", &TForm7::BitBtn1Click);
    BitBtn2 = button({72, 376, 75, 25}, "&Abrir", "open", &TForm7::BitBtn2Click);
    BitBtn3 = button({144, 376, 75, 25}, "&Guardar", "save", &TForm7::BitBtn3Click);
    BitBtn4 = button({216, 376, 75, 25}, "&Copiar", "copy", &TForm7::BitBtn4Click);
    BitBtn5 = button({288, 376, 75, 25}, "&Pegar", "paste", &TForm7::BitBtn5Click);
    BitBtn6 = button({360, 376, 75, 25}, "C&ortar", "cut", &TForm7::BitBtn6Click);
    BitBtn7 = button({432, 376, 65, 25}, "&Salir", "exit", &TForm7::BitBtn7Click);
    BitBtn8 = button({0, 400, 257, 25}, "&Formato del Texto", "font", &TForm7::BitBtn8Click);
    BitBtn9 = button({256, 400, 241, 25}, "Colo&r de Fondo", "colour", &TForm7::BitBtn9Click);
}

// The glyph argument is the middle of a file name: "new" gives glyph_new.bmp. The 2 matches the
// normal and greyed images lying side by side in it.
TBitBtn* TForm7::button(const QRect& bounds, const QString& caption, const QString& glyph,
                        void (TForm7::*click)())
{
    auto* b = new TBitBtn(this, bounds, caption);
    b->setGlyph(":/art/text_editor/glyph_" + glyph + ".bmp", 2);
    b->OnClick = [this, click] { (this->*click)(); };
    return b;
}

void TForm7::FormCreate()
{
    // Removes the starting line "Memo1" set by the constructor.
    Memo1->Clear();
}

void TForm7::showEvent(QShowEvent* event)
{
    Memo1->setFocus();
    TForm::showEvent(event);
}

void TForm7::LoadText(const QString& windowsPath)
{
    // The file is read before the memo is touched.
    const TextLines text = readTextLines(windowsPath);
    Memo1->setLines(text.lines);
    encoding_ = text.encoding;
}

void TForm7::showLook()
{
    Memo1->setLook(ColorDialog1.Color(), textFont_, textColour_);
}

void TForm7::BitBtn1Click()
{
    Memo1->Clear();
    encoding_ = TextEncoding::Utf8;
}

// Only a confirmed file is loaded: reloading the last one on a cancel would throw away what was
// typed since.
void TForm7::BitBtn2Click()
{
    if (OpenDialog1.Execute()) LoadText(OpenDialog1.FileName());
}

// A cancel writes nothing, not even to the file saved last.
void TForm7::BitBtn3Click()
{
    // The returned encoding is the one handed to the next save.
    if (SaveDialog1.Execute()) encoding_ = writeText(SaveDialog1.FileName(), Memo1->Text(), encoding_);
}

void TForm7::BitBtn4Click()
{
    Memo1->editor()->copy();
}

void TForm7::BitBtn5Click()
{
    Memo1->editor()->paste();
}

void TForm7::BitBtn6Click()
{
    Memo1->editor()->cut();
}

void TForm7::BitBtn7Click()
{
    Close();
}

// The dialog's font is taken even when it was cancelled: the first cancel gives its start font.
void TForm7::BitBtn8Click()
{
    FontDialog1.Execute();
    textFont_ = FontDialog1.Font();
    textColour_ = FontDialog1.FontColour();
    showLook();
}

void TForm7::BitBtn9Click()
{
    ColorDialog1.Execute();
    showLook();
}
