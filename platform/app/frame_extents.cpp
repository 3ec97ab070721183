#include "platform/app/frame_extents.h"

#include "platform/app/window_manager.h"
#include "platform/app/x11_properties.h"

#include <QWidget>
#include <chrono>
#include <thread>

namespace {

// A window manager answers at once; one that never does costs this, once per window.
constexpr auto kLongestWait = std::chrono::milliseconds(100);

} // namespace

QMargins frameExtentsBeforeShowing(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS")) return {};
    const auto id = xcb_window_t(window.winId());
    askWindowManager(connection, id, "_NET_REQUEST_FRAME_EXTENTS", {});
    // The window manager answers by setting the extents on the window: left, right, top, bottom.
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    const auto end = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        const QByteArray value = windowProperty(connection, id, extents, XCB_ATOM_CARDINAL);
        if (value.size() == 4 * sizeof(uint32_t)) {
            const auto* side = reinterpret_cast<const uint32_t*>(value.constData());
            return QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
        }
        if (std::chrono::steady_clock::now() >= end) return {};
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
