#pragma once

#include "shell/window_references.h"
#include "shell/window_set.h"
#include "tests/gui/modal_helper.h"

// The shell's sixteen windows created as at start-up, the desktop shown and settled.
inline void startWindowSet()
{
    CreateWindowSet();
    Form1->Show();
    settle();
}
