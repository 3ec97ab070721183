#pragma once

#include "platform/app/form.h"
#include "platform/dialogs/colour_dialog.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/save_dialog.h"
#include "platform/text/text_lines.h"

class TBitBtn;
class TImage;
class TMemo;

// The text editor: one writing area, its texts opened and saved through the file dialogs, its
// font and colour from the font and colour dialogs. Everything stays as it was left when hidden.
class TForm7 : public TForm {
public:
    TForm7();

    // Replaces the writing area's text with the file's (a Windows path); "&Guardar" then writes it
    // back in the encoding it was read in. On failure the text stays as it was.
    void LoadText(const QString& windowsPath);

    TImage* Image1; // title banner
    TMemo* Memo1;   // writing area
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn4;
    TBitBtn* BitBtn5;
    TBitBtn* BitBtn6;
    TBitBtn* BitBtn7;
    TBitBtn* BitBtn8;
    TBitBtn* BitBtn9;
    OpenDialog OpenDialog1;
    SaveDialog SaveDialog1;
    FontDialog FontDialog1;
    ColourDialog ColorDialog1;

protected:
    void FormCreate() override;
    // Every opening starts with the writing area focused, whatever was pressed before leaving.
    void showEvent(QShowEvent* event) override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();

    TBitBtn* button(const QRect& bounds, const QString& caption, const QString& glyph,
                    void (TForm7::*click)());
    void showLook();

    TextEncoding encoding_ = TextEncoding::Utf8;
    // The writing area's look: its colour is always the colour dialog's.
    QFont textFont_;
    QColor textColour_;
};

extern TForm7* Form7;
