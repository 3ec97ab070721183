#pragma once

#include <QString>

// The default error box: the application title as caption, the message with the full-stop rule,
// an error icon and one OK button. Every window of the shell is disabled while it is up.
void showErrorBox(const QString& message);
