#pragma once

#include "platform/app/form.h"
#include "platform/text/text_lines.h"

class TButton;
class TImage;
class TMemo;

// The home note: the one note the shell keeps, in c:\orvik\md.kk, read once at start-up and
// written back by "&Save". What is typed stays in the window until the shell ends, saved or not.
class TForm4 : public TForm {
public:
    TForm4();

    TImage* Image1; // title banner
    TMemo* Memo1;   // the note
    TButton* Button1;
    TButton* Button2;

protected:
    void FormCreate() override;

private:
    void Button1Click();
    void Button2Click();

    // Saved as it was read, so a Windows-1252 note keeps its bytes.
    TextEncoding encoding_ = TextEncoding::Utf8;
};

extern TForm4* Form4;
