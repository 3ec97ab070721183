#pragma once

#include <QMargins>

class QWidget;

// The frame the window manager is to put round a window that has not been shown yet, asked of it
// beforehand, so that the window can be placed by its outer size at its first showing. Empty when
// there is no window manager or it does not answer.
QMargins frameExtentsBeforeShowing(QWidget& window);
