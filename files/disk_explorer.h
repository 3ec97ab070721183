#pragma once

#include "platform/app/form.h"

class TButton;
class TDateTimePicker;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TImage;
class TMemo;
class TStaticText;

// The disk explorer: a drive box, a folder list and a file list side by side, a preview that
// shows the selected file as a picture or as text, and "&Ejecutar", which hands the file to the
// image viewer, the text viewer or the open-with chooser. The selection is x2->FileName().
class TForm10 : public TForm {
public:
    TForm10();

    TImage* Image1; // picture preview, under Memo1; at most one of the two shows
    TFileListBox* x2;
    TDirectoryListBox* x1;
    TDriveComboBox* x3;
    TDateTimePicker* DateTimePicker1;
    TStaticText* StaticText1;
    TMemo* Memo1; // text preview
    TButton* Button1;

protected:
    void FormCreate() override;

private:
    void x3Change();
    void x1Change();
    void x2Click();
    void Button1Click();
};

extern TForm10* Form10;
