#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <sys/types.h>

// The first window of each program the shell starts comes up active, so that it is seen above the
// desktop: the user asked for it by starting it. The window manager is asked to activate it on the
// user's behalf, as a taskbar does (_NET_ACTIVE_WINDOW from a pager, stamped with the time of the
// user's action that started it), so that one that holds back new windows of other programs shows
// it too, and one that sees the user do something else since may still refuse; with no window
// manager the window is raised and given the keyboard focus. A program's windows are known by the
// session it was started in, which its children share. The window manager's list of its windows
// is looked at whenever it changes; with none, the screen's windows are looked at a few times a
// second while a program is awaited.
class FirstWindowActivation : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the programs LaunchProgram starts from now on.
    FirstWindowActivation();
    ~FirstWindowActivation() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Awaited {
        pid_t session;
        uint32_t userTime;
        std::chrono::steady_clock::time_point until;
    };
    void await(pid_t program);
    void lookForWindows();

    QList<Awaited> awaited_;
    QHash<uint32_t, pid_t> sessionOfWindow_;
    QTimer looking_;
};
