/*
 * Gives a test a private X session: an Xvfb display, message buses, a home directory and, if asked
 * for, a window manager, all reached through the environment in env_. The constructor fills env_
 * step by step, because a process gets the variables as they stand when it is started.
 * Long-running processes are kept in processes_ and ended in reverse order, while short tool runs
 * go through runIn and have their printed text parsed. Questions those tools do not answer, such
 * as which window lies on top at a point, are put to the server over a short-lived xcb connection.
 * Window ids travel as decimal strings, so results from either way can be compared.
 */
#include "tests/e2e/x_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <xcb/xcb.h>

// Blocks for up to ten seconds and gives back standard output alone. Exit code and error output
// are dropped, so a tool that fails without printing looks the same as one that found nothing.
QString runIn(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Polls about every 20 ms. The condition is tried once more after the limit, so a change during
// the last sleep still counts and even a zero limit gives one try. It may run many times, so its
// side effects must bear repeating.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        QThread::msleep(20);
    }
    return condition();
}

XSession::XSession(const WindowManager& windowManager) : env_(QProcessEnvironment::systemEnvironment())
{
    // With this variable left in, a program could choose the user's Wayland session over the
    // private X display.
    env_.remove("WAYLAND_DISPLAY");
    env_.insert("ORVIK_HOME", home_.path() + "/orvik");
    env_.insert("QT_QPA_PLATFORM", "xcb");
    env_.insert("HOME", home_.path());
    env_.insert("XDG_RUNTIME_DIR", home_.path());
    // Nor the real sound card: no sound server, the system's sinks set aside, so media play into no
    // audio device, in real time.
    env_.insert("PULSE_SERVER", "unix:" + home_.path() + "/no-sound-server");
    env_.insert("GST_PLUGIN_FEATURE_RANK",
                "pulsesink:NONE,alsasink:NONE,jackaudiosink:NONE,pipewiresink:NONE");

    // Xvfb tells on its standard output which display it took.
    QProcess& xvfb = start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    // canReadLine comes first because waitForReadyRead waits for new data and would miss a line
    // that is already buffered. The short wait also makes QProcess read the pipe, as no event loop
    // runs here.
    if (!waitFor([&] { return xvfb.canReadLine() || xvfb.waitForReadyRead(50); }))
        throw std::runtime_error("Xvfb did not start");
    // A line "57" becomes DISPLAY ":57". Programs started before this point do not see it, hence
    // the X clients come later.
    env_.insert("DISPLAY", ":" + QString::fromUtf8(xvfb.readLine()).trimmed());

    QProcess& bus = start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
    if (!waitFor([&] { return bus.canReadLine() || bus.waitForReadyRead(50); }))
        throw std::runtime_error("the private bus did not start");
    // The daemon uses the session configuration but is handed out as the system bus, so programs
    // looking for system services reach this one and not the machine's.
    env_.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromUtf8(bus.readLine()).trimmed());

    startWindowManager(windowManager);
}

// An empty command means a session without a window manager. Otherwise it returns once the manager
// has announced itself on the root window and has been shown to manage a probe window, and throws
// if either fails.
void XSession::startWindowManager(const WindowManager& windowManager)
{
    if (windowManager.command.isEmpty()) return;
    // Some read their settings over a session bus, which is then a private one too; none starts the
    // accessibility bus.
    QProcess& bus = start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
    if (!waitFor([&] { return bus.canReadLine() || bus.waitForReadyRead(50); }))
        throw std::runtime_error("the window manager's bus did not start");
    // A copy, so that the session bus address and the accessibility setting reach the window
    // manager but not the programs started later from env_.
    QProcessEnvironment own = env_;
    own.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.readLine()).trimmed());
    own.insert("NO_AT_BRIDGE", "1");
    QProcess& wm = startIn(own, windowManager.command.first(), windowManager.command.mid(1));
    const std::string name = windowManager.name;
    // Some take seconds on a busy machine.
    if (!waitFor(
            [&] {
                return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
            },
            std::chrono::seconds(20)))
        throw std::runtime_error(name + " did not start" +
                                 (wm.state() == QProcess::NotRunning ? ", it ended: " : ", it runs: ") +
                                 wm.readAllStandardError().right(2000).toStdString());
    if (!waitUntilWindowsAreManaged()) throw std::runtime_error(name + " does not manage windows");
}

// A window manager announces itself a moment before it handles map requests (openbox does), and a
// window mapped in between stays unmapped for good. It is ready once a probe window, mapped again
// until then, is managed; the probe is gone before the test begins.
bool XSession::waitUntilWindowsAreManaged()
{
    // Kept out of processes_, so that it can be ended here; End also stops it on any early way
    // out.
    std::unique_ptr<QProcess, End> probe(new QProcess());
    probe->setProcessEnvironment(env_);
    probe->start("xlogo", {"-geometry", "1x1"});
    QStringList probeWindows;
    auto listed = [&] {
        const QStringList clients = rootWindowList("_NET_CLIENT_LIST");
        return std::any_of(probeWindows.begin(), probeWindows.end(),
                           [&](const QString& w) { return clients.contains(w); });
    };
    const bool managed = waitFor([&] {
        // Searched without --onlyvisible, since a probe whose first map request was lost is
        // unmapped and must still be found to be mapped again.
        probeWindows = run("xdotool", {"search", "--class", "^xlogo$"}).split('\n', Qt::SkipEmptyParts);
        run("xdotool", {"search", "--class", "^xlogo$", "windowmap"});
        return listed();
    });
    probe.reset();
    // The manager drops a closed window from its list a little later; waiting for that keeps the
    // probe out of the stacking order a test reads.
    return managed && waitFor([&] { return !listed(); });
}

// SIGTERM first, so the program can clean up, then a kill after three seconds. The last wait
// collects a killed process before the object is deleted; for one that has already ended it
// returns at once.
void XSession::End::operator()(QProcess* p) const
{
    if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(3000)) p->kill();
        p->waitForFinished(1000);
    }
    delete p;
}

XSession::~XSession()
{
    // The window manager and the server go last, after what runs on them.
    while (!processes_.empty())
        processes_.pop_back();
}

QProcess& XSession::start(const QString& program, const QStringList& arguments)
{
    return startIn(env_, program, arguments);
}

QProcess& XSession::startIn(const QProcessEnvironment& env, const QString& program,
                            const QStringList& arguments)
{
    // A program that cannot be started is still stored and returned, in the state NotRunning, so
    // callers find out from its state or its missing output.
    std::unique_ptr<QProcess, End> p(new QProcess());
    p->setProcessEnvironment(env);
    p->start(program, arguments);
    p->waitForStarted(5000);
    processes_.push_back(std::move(p));
    // The reference is to the QProcess on the heap, not to its slot in processes_, so it stays
    // valid when more processes are added, until the session ends.
    return *processes_.back();
}

QString XSession::run(const QString& program, const QStringList& arguments) const
{
    return runIn(env_, program, arguments);
}

QStringList XSession::visibleWindows(const QString& title) const
{
    // Escaped and anchored to match the whole title: unescaped, the brackets in "Orvik [Apagando
    // Zidador]" would be a character class, and without anchors a longer title containing this one
    // would match too.
    const QString pattern = "^" + QRegularExpression::escape(title) + "$";
    return run("xdotool", {"search", "--onlyvisible", "--name", pattern}).split('\n', Qt::SkipEmptyParts);
}

// Gives the word after "Map State:", such as IsViewable, or an empty string when xwininfo reports
// no such window.
QString XSession::mapState(const QString& window) const
{
    return QRegularExpression("Map State:\\s*(\\w+)").match(run("xwininfo", {"-id", window})).captured(1);
}

// Finds live processes by executable and by this session's ORVIK_HOME in their environment, so the
// same program run by another session is not counted.
QList<qint64> XSession::processesRunning(const QString& program) const
{
    const QString wanted = QFileInfo(program).canonicalFilePath();
    const QByteArray ours = "ORVIK_HOME=" + env_.value("ORVIK_HOME").toUtf8();
    QList<qint64> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        const QString process = "/proc/" + entry;
        // Names in /proc that are not process ids, such as "self", convert to 0 and are skipped.
        if (!entry.toLongLong() || QFileInfo(process + "/exe").canonicalFilePath() != wanted) continue;
        QFile environment(process + "/environ");
        QFile stat(process + "/stat");
        // A process may end between the listing and this point, or belong to another user; it is
        // then passed over.
        if (!environment.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
        // The name in parentheses may itself hold spaces or parentheses, so the state is read
        // after the last one: "42 (a) b) S 1" gives "S". Z and X are processes that have ended but
        // still have an entry.
        const QByteArray state = stat.readAll().split(')').last().trimmed().left(1);
        if (environment.readAll().split('\0').contains(ours) && state != "Z" && state != "X")
            found << entry.toLongLong();
    }
    return found;
}

QStringList XSession::netWmState(const QString& window) const
{
    return atoms(window, "_NET_WM_STATE");
}

// Turns "_NET_WM_STATE(ATOM) = A, B" into the list A, B. A property that is not set is printed
// without "=", which gives an empty list.
QStringList XSession::atoms(const QString& window, const QString& property) const
{
    const QString line = run("xprop", {"-id", window, property});
    const int eq = line.indexOf('=');
    if (eq < 0) return {};
    QStringList atoms = line.mid(eq + 1).split(',', Qt::SkipEmptyParts);
    for (QString& atom : atoms)
        atom = atom.trimmed();
    return atoms;
}

// xprop writes "NAME(WINDOW): window id # 0x400006, 0x60000c"; xdotool gives ids in decimal.
QStringList XSession::rootWindowList(const QString& property) const
{
    const QString line = run("xprop", {"-root", property});
    const int hash = line.indexOf('#');
    if (hash < 0) return {};
    QStringList ids;
    for (const QString& id : line.mid(hash + 1).split(',', Qt::SkipEmptyParts))
        ids << QString::number(id.trimmed().toULongLong(nullptr, 0));
    return ids;
}

QStringList XSession::stacking() const
{
    return rootWindowList("_NET_CLIENT_LIST_STACKING");
}

bool XSession::stackedBelow(const QString& lower, const QString& upper) const
{
    const QStringList stack = stacking();
    // A missing window has index -1. For upper that makes the comparison false by itself; for
    // lower it would make it true, hence the contains check.
    return stack.contains(lower) && stack.indexOf(lower) < stack.indexOf(upper);
}

QString XSession::activeWindow() const
{
    const QStringList active = rootWindowList("_NET_ACTIVE_WINDOW");
    // Without a window manager nobody sets the property on the root window, so the window with the
    // input focus stands in for the active one.
    return active.isEmpty() ? run("xdotool", {"getwindowfocus"}).trimmed() : active.first();
}

namespace {

// xcb allocates replies with malloc and leaves freeing them to the caller.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

struct Connection {
    explicit Connection(const QString& display) : c(xcb_connect(display.toUtf8().constData(), nullptr))
    {
        // xcb_connect does not return null on failure but a connection in an error state, so that
        // state has to be asked for.
        if (xcb_connection_has_error(c)) throw std::runtime_error("no connection to the X server");
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    // A request flushed just before the connection closes may be dropped unless answered first.
    ~Connection()
    {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }
    xcb_atom_t atom(const char* name) const
    {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // Bottom to top.
    std::vector<xcb_window_t> children(xcb_window_t window) const
    {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr),
                                                 &std::free);
        if (!tree) return {};
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        // Copied out, because the ids lie inside the reply, which is freed on return.
        return {first, first + xcb_query_tree_children_length(tree.get())};
    }
    // Viewable means that the window and all its ancestors are mapped. Input-only windows draw
    // nothing, so one lying on top hides nothing from the user.
    bool seen(xcb_window_t window) const
    {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
               attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    }
    // The geometry is relative to the parent, so the point fits only for children of the root.
    // Width and height leave out the border: at x 10, width 100 and border 1, the window covers
    // columns 10 to 111.
    bool holds(xcb_window_t window, QPoint at) const
    {
        const Reply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        if (!g) return false;
        const int edge = 2 * g->border_width;
        return QRect(g->x, g->y, g->width + edge, g->height + edge).contains(at);
    }
    // The window itself when the window manager marked it as its client, else the topmost client
    // inside it; none when there is none.
    xcb_window_t clientIn(xcb_window_t window, xcb_atom_t wmState) const
    {
        // Asks for zero bytes of the property, as its type alone tells whether it is set.
        const Reply<xcb_get_property_reply_t> state(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, XCB_ATOM_ANY, 0, 0), nullptr),
            &std::free);
        if (state && state->type != XCB_ATOM_NONE) return window;
        const std::vector<xcb_window_t> inside = children(window);
        for (auto it = inside.rbegin(); it != inside.rend(); ++it)
            if (const xcb_window_t client = clientIn(*it, wmState)) return client;
        return XCB_WINDOW_NONE;
    }

    xcb_connection_t* c;
    xcb_window_t root;
};

} // namespace

// Goes through the root's children from the top down; the first visible one holding the point
// decides. That may be a frame the window manager put around a client, so the client inside it is
// returned, and a point on a title bar counts as its window. Empty where only the root lies.
QString XSession::windowAt(QPoint at) const
{
    const Connection x(display());
    const xcb_atom_t wmState = x.atom("WM_STATE");
    const std::vector<xcb_window_t> tops = x.children(x.root);
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
        if (!x.seen(*top) || !x.holds(*top, at)) continue;
        // With no window manager, nothing is marked: the top-level window is the client.
        const xcb_window_t client = x.clientIn(*top, wmState);
        return QString::number(client ? client : *top);
    }
    return {};
}

// Sends the request to the root window with the two substructure masks, as the EWMH standard asks,
// so that the window manager receives it. Nothing is waited for here, so callers must poll for the
// window to go.
void XSession::closeByWindowManager(const QString& window) const
{
    const Connection x(display());
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(window.toULongLong());
    request.type = x.atom("_NET_CLOSE_WINDOW");
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = 2; // as a pager or a taskbar asks, on the user's behalf
    xcb_send_event(x.c, 0, x.root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
}

// Puts a shell script at the path below the session's orvik directory, creating missing
// directories and replacing an existing file. It is closed before it is made executable, so the
// whole text is written by the time it can be run.
void XSession::writeProgram(const QString& path, const QString& body) const
{
    const QString file = home() + "/orvik/" + path;
    QDir().mkpath(QFileInfo(file).path());
    QFile program(file);
    if (!program.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + file.toStdString());
    program.write(("#!/bin/sh\n" + body).toUtf8());
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Reads the position on the screen, not within a parent frame; it may be negative for a window
// partly off the screen. A field that is missing counts as 0, so a window that is gone gives an
// empty rectangle at the origin.
static QRect parseGeometry(const QString& info)
{
    auto field = [&](const char* name) {
        const QRegularExpression re(QString("%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(name)));
        return re.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

QRect XSession::geometry(const QString& window) const
{
    return parseGeometry(run("xwininfo", {"-id", window}));
}

QSize XSession::screenSize() const
{
    return parseGeometry(run("xwininfo", {"-root"})).size();
}

namespace {

QImage xwdShot(const QProcessEnvironment& env, const QStringList& target)
{
    QProcess xwd;
    QProcess convert;
    xwd.setProcessEnvironment(env);
    // Has to be set before either process starts, as it connects xwd's output to convert's input.
    xwd.setStandardOutputProcess(&convert);
    xwd.start("xwd", target + QStringList{"-silent"});
    convert.start("convert", {"xwd:-", "png:-"});
    // The picture is read while waiting, so neither program blocks on a full pipe.
    convert.waitForFinished(20000);
    xwd.waitForFinished(20000);
    // If either program fails there is no PNG to decode and the image is null. The fixed format
    // gives pictures the same pixel layout whatever the PNG held.
    return QImage::fromData(convert.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage XSession::screenshot() const
{
    return xwdShot(env_, {"-root"});
}

QImage XSession::windowShot(const QString& window) const
{
    return xwdShot(env_, {"-id", window});
}

// Peak resident memory in units of a million bytes, or -1 when the process is gone or its status
// has no such line. The kernel counts in units of 1024 bytes: "VmHWM: 204800 kB" gives about
// 209.7.
double peakMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024 / 1e6;
    return -1;
}
