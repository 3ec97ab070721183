#pragma once

#include "platform/app/form.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/media/player_buttons.h"

class TBitBtn;
class TButton;
class TImage;
class TMediaPlayer;

// The media player: a banner, the player control (hidden until a file is loaded) and two buttons.
// Other windows drive MediaPlayer1 directly: set its file name, show it, open, play.
class TForm8 : public TForm {
public:
    TForm8();

    TImage* Image1; // title banner
    TMediaPlayer* MediaPlayer1;
    TBitBtn* BitBtn1;
    TButton* Button1;
    OpenDialog OpenDialog1;

protected:
    void FormCreate() override;

private:
    void BitBtn1Click();
    void Button1Click();
    void MediaPlayer1Click(QObject* Sender, TMPBtnType Button, bool& DoDefault);
};

extern TForm8* Form8;
