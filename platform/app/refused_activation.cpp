/*
 * Watches the application's raw X events for a changed _NET_WM_STATE on one of the shell's
 * windows. The constructor hooks the filter into qApp and the destructor takes it out, so qApp
 * must exist at both moments. Cheap tests come first; the window's states are read only once those
 * hold.
 */
#include "platform/app/refused_activation.h"

#include "platform/app/x11_properties.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace {

bool demandsAttention(xcb_connection_t* c, xcb_window_t window)
{
    const QByteArray states = windowProperty(c, window, atomNamed(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    const auto* first = reinterpret_cast<const xcb_atom_t*>(states.constData());
    const auto* last = first + states.size() / sizeof(xcb_atom_t);
    return std::find(first, last, atomNamed(c, "_NET_WM_STATE_DEMANDS_ATTENTION")) != last;
}

} // namespace

RefusedActivation::RefusedActivation()
{
    qApp->installNativeEventFilter(this);
}

RefusedActivation::~RefusedActivation()
{
    qApp->removeNativeEventFilter(this);
}

bool RefusedActivation::nativeEventFilter(const QByteArray&, void* message, qintptr*)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask drops the bit that marks an event sent by another client, so 28 and 156 both count
    // as a property change.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* c = x11Connection();
    const QWidget* active = QApplication::activeWindow();
    if (!c || !active) return false;
    // Qt changes a property of its own at every key and click: the atom is looked up once.
    if (c != connection_) {
        connection_ = c;
        stateAtom_ = atomNamed(c, "_NET_WM_STATE");
    }
    if (change->atom != stateAtom_) return false;
    const QWidget* window = QWidget::find(change->window);
    if (!window || window == active || !window->isWindow() || !window->isVisible() || !window->isEnabled() ||
        !demandsAttention(c, change->window))
        return false;
    activateOnUsersBehalf(change->window, userTimeInTheShell(c));
    // The event is never swallowed, so Qt still handles the same state change.
    return false;
}
