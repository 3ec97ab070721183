#pragma once

class QWidget;

// Lets the window manager offer the window its close box and nothing more: no minimise, no
// maximise box, whatever window manager runs. Called before the window is first shown.
void offerOnlyTheCloseBox(QWidget& window);
