#pragma once

class QWidget;

// Lets the window manager offer the window its close box and nothing more: no minimise, no
// maximise box, also under a window manager that reads no Motif hints for that. Called before the
// window is shown.
void offerOnlyTheCloseBox(QWidget& window);
