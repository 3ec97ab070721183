#pragma once

class QDialog;

// Runs one of the platform's dialogs modally above the shell: meanwhile every shell window is
// disabled and the desktop gives up its always-on-top place. False when the dialog was
// cancelled, and at once when the shell is ending.
bool execModal(QDialog& dialog);
