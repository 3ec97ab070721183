#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// A window manager a session runs, by its Debian program and the arguments it starts with.
struct WindowManager {
    const char* name;
    QStringList command; // none when empty
};
inline const WindowManager kOpenbox = {"openbox", {"openbox", "--sm-disable"}};

// A private X session for one test: Xvfb with a window manager (openbox unless told), a private bus
// standing in for the system bus, and a temporary ORVIK_HOME. Everything it starts is ended by PID
// when it goes.
class XSession {
public:
    // Throws std::runtime_error when the server, the bus or the window manager does not start.
    explicit XSession(const WindowManager& windowManager = kOpenbox);
    ~XSession();

    const QProcessEnvironment& environment() const { return env_; }
    // For the programs started from now on.
    void setVariable(const QString& name, const QString& value) { env_.insert(name, value); }
    QString home() const { return home_.path(); }
    QString display() const { return env_.value("DISPLAY"); }

    // Starts a program in the session; it is ended when the session goes, if still running.
    QProcess& start(const QString& program, const QStringList& arguments = {});
    // Runs a command to its end and returns what it printed.
    QString run(const QString& program, const QStringList& arguments = {}) const;

    // The ids of the mapped top-level windows whose title is exactly `title`.
    QStringList visibleWindows(const QString& title) const;
    // "IsViewable", "IsUnviewable" or "IsUnMapped"; empty for a window that does not exist.
    QString mapState(const QString& window) const;
    // The pids of the live processes running `program` in this session (its ORVIK_HOME).
    QList<qint64> processesRunning(const QString& program) const;
    // The atoms of a window's _NET_WM_STATE.
    QStringList netWmState(const QString& window) const;
    // The atoms of one of a window's properties, such as _NET_WM_ALLOWED_ACTIONS.
    QStringList atoms(const QString& window, const QString& property) const;
    // The managed windows from the bottom of the stack to its top, and the active one; ids as
    // xdotool gives them.
    QStringList stacking() const;
    // Whether `lower` lies below `upper` in the window manager's stack.
    bool stackedBelow(const QString& lower, const QString& upper) const;
    // The active window, or with no window manager the one with the keyboard focus.
    QString activeWindow() const;
    // The client window a user sees at a point of the screen: the topmost viewable one there, frames
    // and their decorations counted as their client's.
    QString windowAt(QPoint at) const;
    // Asks the window manager to close a window, as its close box does (_NET_CLOSE_WINDOW).
    void closeByWindowManager(const QString& window) const;
    // Writes an executable shell script at a path under ORVIK_HOME.
    void writeProgram(const QString& path, const QString& body) const;
    // x, y, width, height of a window on the screen.
    QRect geometry(const QString& window) const;
    QSize screenSize() const;
    // What the screen shows now.
    QImage screenshot() const;
    // What one window holds now, its client area alone.
    QImage windowShot(const QString& window) const;

private:
    QProcess& startIn(const QProcessEnvironment& env, const QString& program, const QStringList& arguments);
    void startWindowManager(const WindowManager& windowManager);
    bool waitUntilWindowsAreManaged();
    QStringList rootWindowList(const QString& property) const;

    QTemporaryDir home_;
    QProcessEnvironment env_;
    struct End {
        void operator()(QProcess* p) const;
    };
    std::vector<std::unique_ptr<QProcess, End>> processes_;
};

// Runs a command to its end in an environment of the caller's and returns what it printed.
QString runIn(const QProcessEnvironment& env, const QString& program, const QStringList& arguments = {});

// The peak memory of a process so far (VmHWM), in millions of bytes.
double peakMegabytes(qint64 pid);

// Polls until `condition` holds or the time is up; true when it held.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(5));
