#include "platform/system/taskbar.h"

#include "platform/system/dock_windows.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

// Once withdrawn, a dock leaves _NET_CLIENT_LIST and may stay wherever the window manager put
// it, so showing again starts from what we hid.
std::mutex hiddenLock;
std::vector<xcb_window_t> hiddenByUs;
HiddenDocksListener hiddenListener = nullptr;

// Under hiddenLock, so the listener hears the changes in the order they were made.
void tellListener()
{
    if (hiddenListener) hiddenListener(hiddenByUs);
}

std::vector<xcb_window_t> childrenIn(const xcb_query_tree_reply_t* reply)
{
    if (!reply) return {};
    const xcb_window_t* first = xcb_query_tree_children(reply);
    return {first, first + xcb_query_tree_children_length(reply)};
}

std::vector<xcb_window_t> children(const DockDisplay& d, xcb_window_t window)
{
    Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(d.c(), xcb_query_tree(d.c(), window), nullptr));
    return childrenIn(reply.get());
}

std::vector<xcb_window_t> withoutRepeats(std::vector<xcb_window_t> windows)
{
    std::ranges::sort(windows);
    // Not std::ranges::unique: clang 14, which fuzzes this library, cannot compile it over GCC 12's.
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

// A window manager may frame a dock, so clients are looked for one level down as well.
std::vector<xcb_window_t> topLevelsAndTheirClients(const DockDisplay& d,
                                                   const std::vector<xcb_window_t>& tops)
{
    std::vector<xcb_window_t> windows;
    if (d.clientList != XCB_ATOM_NONE) {
        Reply<xcb_get_property_reply_t> clients(
            xcb_get_property_reply(d.c(), askProperty32(d, d.root, d.clientList, XCB_ATOM_WINDOW), nullptr));
        windows = values32(clients.get());
    }
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t top : tops)
        cookies.push_back(xcb_query_tree(d.c(), top));
    windows.insert(windows.end(), tops.begin(), tops.end());
    for (xcb_query_tree_cookie_t cookie : cookies) {
        Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(d.c(), cookie, nullptr));
        std::ranges::copy(childrenIn(reply.get()), std::back_inserter(windows));
    }
    return windows;
}

bool holds(const std::vector<xcb_window_t>& sorted, xcb_window_t window)
{
    return std::ranges::binary_search(sorted, window);
}

} // namespace

Taskbar findTaskbar()
{
    const std::optional<DockDisplay> d = openDockDisplay();
    if (!d) return {};
    const std::vector<xcb_window_t> tops = withoutRepeats(children(*d, d->root));
    std::vector<xcb_window_t> windows = topLevelsAndTheirClients(*d, tops);
    const std::lock_guard lock(hiddenLock);
    windows.insert(windows.end(), hiddenByUs.begin(), hiddenByUs.end());
    windows = withoutRepeats(std::move(windows));
    const std::vector<DockState> states = dockStates(*d, windows);
    const std::vector<xcb_window_t> ours = withoutRepeats(hiddenByUs);
    Taskbar found;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (states[i] == DockState::Mapped) found.shown.push_back(windows[i]);
        // Only a top-level one: one inside a frame was unmapped by its window manager.
        if (states[i] == DockState::Unmapped && (holds(tops, windows[i]) || holds(ours, windows[i])))
            found.hidden.push_back(windows[i]);
    }
    // What was shown again by someone else, or is gone, is no longer ours to show.
    if (std::erase_if(hiddenByUs, [&](xcb_window_t w) { return !holds(found.hidden, w); }) > 0)
        tellListener();
    return found;
}

void hideTaskbar(const Taskbar& taskbar)
{
    const std::optional<DockDisplay> d = openDockDisplay();
    if (!d || taskbar.shown.empty()) return;
    for (xcb_window_t window : taskbar.shown)
        withdraw(d->c(), d->root, window);
    // Done on the server before anyone hears of it: a listener may look at the windows at once.
    roundTrip(*d);
    const std::lock_guard lock(hiddenLock);
    for (xcb_window_t window : taskbar.shown)
        if (std::ranges::find(hiddenByUs, window) == hiddenByUs.end()) hiddenByUs.push_back(window);
    tellListener();
}

void showTaskbar(const Taskbar& taskbar)
{
    const std::optional<DockDisplay> d = openDockDisplay();
    if (!d || taskbar.hidden.empty()) return;
    for (xcb_window_t window : taskbar.hidden)
        xcb_map_window(d->c(), window);
    roundTrip(*d);
    const std::lock_guard lock(hiddenLock);
    for (xcb_window_t window : taskbar.hidden)
        std::erase(hiddenByUs, window);
    tellListener();
}

void showWhatWasHidden()
{
    {
        const std::lock_guard lock(hiddenLock);
        if (hiddenByUs.empty()) return;
    }
    // The look-up keeps of ours only what is still hidden.
    Taskbar ours = findTaskbar();
    {
        const std::lock_guard lock(hiddenLock);
        ours.hidden = hiddenByUs;
    }
    showTaskbar(ours);
}

void setHiddenDocksListener(HiddenDocksListener listener)
{
    const std::lock_guard lock(hiddenLock);
    hiddenListener = listener;
}
