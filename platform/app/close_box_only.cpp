#include "platform/app/close_box_only.h"

#include "platform/app/x11_properties.h"

#include <QWidget>

void offerOnlyTheCloseBox(QWidget& window)
{
    // The Motif hints Qt writes for these windows already leave out minimise and maximise, and
    // window managers keep to them; openbox offers both whatever those hints say and holds them
    // back only for the kinds of window it never minimises. A toolbar is such a kind, and its
    // frame keeps the title bar with the close box; the designed type follows it. Other window
    // managers are not given it: some draw a toolbar with no frame at all. Qt writes the type
    // when the attribute is set on a window that exists already.
    if (windowManagerName() != "Openbox") return;
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}
