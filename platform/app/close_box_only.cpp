#include "platform/app/close_box_only.h"

#include "platform/app/window_manager.h"

#include <QWidget>

void offerOnlyTheCloseBox(QWidget& window)
{
    // The Motif hints Qt writes for these windows already leave out minimise and maximise, and
    // window managers keep to them, but one. The designed type follows the toolbar's. Qt writes the
    // type when the attribute is set on a window that exists already.
    if (!closeBoxOnlyAsToolbar()) return;
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}
