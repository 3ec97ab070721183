#include "platform/app/close_box_only.h"

#include <QWidget>

void offerOnlyTheCloseBox(QWidget& window)
{
    // The Motif hints Qt writes for a dialog already leave out minimise and maximise, but some
    // window managers (openbox) offer both whatever those hints say and hold back only for the
    // types of window they never minimise. A toolbar is such a type, and its frame keeps the
    // title bar with the close box; the designed type follows it for the others. Qt writes the
    // type when the attribute is set on a window that exists already.
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}
