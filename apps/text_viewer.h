#pragma once

#include "platform/app/form.h"

class TMemo;

// The text viewer: a text in a large lime-on-black text area. What is typed into it is never
// read or saved.
class TForm13 : public TForm {
public:
    TForm13();

    TMemo* Memo1;
};

extern TForm13* Form13;
