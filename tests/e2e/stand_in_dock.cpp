// A panel as a desktop would have one: 1024 x 30 at the bottom of the screen, typed dock, with its
// strut, titled "Panel de prueba", mapped until the program is ended. With "override-redirect" it
// is a window no window manager handles, typed dock all the same; with "unmapped" its program keeps
// it hidden from the start. It prints the window's id, then takes lines on its standard input, as
// its program's own doing: "hide" withdraws the window, "show" maps it again.
#include "platform/system/dock_windows.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// Runs the lines of standard input until it ends; false when the server went away.
bool followInput(xcb_connection_t* c, xcb_window_t root, xcb_window_t w)
{
    std::string pending;
    pollfd ready[] = {{STDIN_FILENO, POLLIN, 0}, {xcb_get_file_descriptor(c), POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
            std::free(event);
        if (xcb_connection_has_error(c)) return false;
        if (poll(ready, 2, -1) < 0 || ready[0].revents == 0) continue;
        char chunk[256];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) return true;
        pending.append(chunk, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string_view verb(pending.data(), end);
            if (verb == "hide") withdraw(c, root, w);
            if (verb == "show") xcb_map_window(c, w);
        }
        xcb_flush(c);
    }
}

void setProperty(xcb_connection_t* c, xcb_window_t w, const char* name, xcb_atom_t type, uint8_t format,
                 uint32_t length, const void* data)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, name), type, format, length, data);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const bool overrideRedirect = mode == "override-redirect";
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    const uint16_t width = 1024, height = 30;
    const int16_t y = int16_t(screen->height_in_pixels - height);
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, overrideRedirect};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);

    const char title[] = "Panel de prueba";
    setProperty(c, w, "WM_NAME", XCB_ATOM_STRING, 8, sizeof title - 1, title);
    setProperty(c, w, "_NET_WM_NAME", atom(c, "UTF8_STRING"), 8, sizeof title - 1, title);
    // Placed by the program, as a panel is: flags USPosition | USSize | PPosition | PSize.
    const uint32_t sizeHints[18] = {1 | 2 | 4 | 8, 0, uint32_t(y), width, height};
    setProperty(c, w, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    setProperty(c, w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom, then the start and end of each: the bottom edge, all along.
    const uint32_t strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, uint32_t(width - 1)};
    setProperty(c, w, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, 32, 12, strut);

    if (mode != "unmapped") xcb_map_window(c, w);
    xcb_flush(c);
    std::printf("%u\n", w);
    std::fflush(stdout);
    if (followInput(c, screen->root, w))
        while (xcb_generic_event_t* event = xcb_wait_for_event(c))
            std::free(event);
    xcb_disconnect(c);
    return 0;
}
