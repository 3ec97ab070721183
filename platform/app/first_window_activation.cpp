/*
 * Matches windows on the screen to programs just started and activates one window for each. A
 * program start adds an entry with its session, the user's time at that moment and a deadline. A
 * look at the windows then follows at once, and again on each change of the window manager's list
 * or each tick of the timer. A look drops entries past their deadline, compares each window's
 * session with those left, and removes an entry once its window is activated.
 */
#include "platform/app/first_window_activation.h"

#include "platform/app/window_manager.h"
#include "platform/app/x11_properties.h"
#include "platform/system/launcher.h"

#include <QApplication>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A program shows its first window within this, or it is not brought up when it does.
constexpr auto kLongestWait = std::chrono::seconds(30);
// How often the screen's windows are looked at with no window manager to list them.
constexpr auto kLookEvery = std::chrono::milliseconds(100);

template <class T> using Reply = std::unique_ptr<T, decltype(&free)>;

// The session a process runs in; 0 when it is gone.
pid_t sessionOf(pid_t pid)
{
    // getsid(0) would answer with the shell's own session, so a pid of 0 is turned away first.
    const pid_t session = pid > 0 ? getsid(pid) : -1;
    return session > 0 ? session : 0;
}

// The windows a program may show: the window manager's clients, or, with none, the mapped top-level
// windows that it would manage.
std::vector<xcb_window_t> programWindows(xcb_connection_t* c, bool managed)
{
    const xcb_window_t root = rootWindow(c);
    if (managed) {
        const QByteArray list = windowProperty(c, root, atomNamed(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        const auto* first = reinterpret_cast<const xcb_window_t*>(list.constData());
        // The size is in bytes: 12 bytes make three windows, and an empty property an empty list.
        return {first, first + list.size() / sizeof(xcb_window_t)};
    }
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr),
                                             &free);
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Every request goes out before the first reply is waited for, so the server is not waited on
    // once per window.
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        asked.push_back(xcb_get_window_attributes(c, children[i]));
    std::vector<xcb_window_t> windows;
    for (size_t i = 0; i < asked.size(); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, asked[i], nullptr), &free);
        // A window destroyed since the tree was read gives no reply. Override-redirect windows,
        // such as menus and tooltips, are not for a window manager to handle.
        if (a && !a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE)
            windows.push_back(children[i]);
    }
    return windows;
}

void activate(xcb_connection_t* c, xcb_window_t window, uint32_t time, bool managed)
{
    if (managed) {
        activateOnUsersBehalf(window, time);
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // The server refuses the focus to a window that is not viewable; the list for this case
        // holds only viewable ones.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
}

} // namespace

FirstWindowActivation::FirstWindowActivation()
{
    looking_.setInterval(kLookEvery);
    connect(&looking_, &QTimer::timeout, this, &FirstWindowActivation::lookForWindows);
    watchProgramStarts([this](int pid) { await(pid); });
    qApp->installNativeEventFilter(this);
}

FirstWindowActivation::~FirstWindowActivation()
{
    qApp->removeNativeEventFilter(this);
    // The callback holds this object, so it must not outlive it.
    watchProgramStarts({});
}

bool FirstWindowActivation::nativeEventFilter(const QByteArray&, void* message, qintptr*)
{
    // Qt watches the root window's properties for its own needs.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if (awaited_.isEmpty() || (event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* c = x11Connection();
    if (c && change->window == rootWindow(c) && change->atom == atomNamed(c, "_NET_CLIENT_LIST"))
        QMetaObject::invokeMethod(this, &FirstWindowActivation::lookForWindows, Qt::QueuedConnection);
    return false;
}

void FirstWindowActivation::await(pid_t program)
{
    xcb_connection_t* c = x11Connection();
    // The program is started in a session of its own, which its children share.
    const pid_t session = sessionOf(program);
    if (!c || !session) return;
    // The user's time is taken now, at the start, not when the window appears.
    awaited_.append({session, userTimeInTheShell(c), std::chrono::steady_clock::now() + kLongestWait});
    lookForWindows();
}

void FirstWindowActivation::lookForWindows()
{
    xcb_connection_t* c = x11Connection();
    const auto now = std::chrono::steady_clock::now();
    // Without a connection every entry goes, so the code past the return below can rely on having
    // one.
    awaited_.removeIf([&](const Awaited& a) { return !c || now > a.until; });
    const bool managed = c && windowManagerRuns();
    if (awaited_.isEmpty() || managed) looking_.stop();
    if (awaited_.isEmpty()) {
        sessionOfWindow_.clear();
        return;
    }
    if (!managed) looking_.start();
    const xcb_atom_t pidAtom = atomNamed(c, "_NET_WM_PID");
    for (xcb_window_t window : programWindows(c, managed)) {
        pid_t& session = sessionOfWindow_[window];
        // Zero means not yet known, so such a window is asked again at the next look; a session
        // once found is kept until nothing is awaited.
        if (!session) session = sessionOf(pid_t(windowValue(c, window, pidAtom, XCB_ATOM_CARDINAL)));
        const auto found = std::find_if(awaited_.begin(), awaited_.end(),
                                        [&](const Awaited& a) { return session && a.session == session; });
        if (found == awaited_.end()) continue;
        activate(c, window, found->userTime, managed);
        // A program showing two windows has only the first one matched activated.
        awaited_.erase(found);
    }
}
