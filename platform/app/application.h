#pragma once

#include "platform/app/guard.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>

class FirstWindowActivation;
class OnTopOrder;
class RefusedActivation;
class QEventLoop;
class QTimer;
class QWidget;
class TForm;

// The application object: its title, the window set with its main window, the terminate flag,
// and the shell's focused window, whose changes run the activation handlers.
class TApplication {
public:
    TApplication();
    // Deletes the windows and clears their global references.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    QString Title;

    // Builds a window, sets its global reference and runs its creation handler; a failure there
    // is shown at once and creation goes on. The first window created is the main window.
    template <class T> void CreateForm(T*& reference)
    {
        T* form = new T();
        reference = form;
        adopt(form, [&reference] { reference = nullptr; });
    }

    // Shows the main window and runs the message loop until the terminate flag is set.
    int Run();
    // Sets the terminate flag: every message loop, nested ones included, ends.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return forms_.isEmpty() ? nullptr : forms_.first(); }
    TForm* FocusedForm() const { return focused_; }
    const QList<TForm*>& Forms() const { return forms_; }

    // The window shown modally on top of everything else (a form, a dialog or the error box).
    QWidget* ModalWindow() const;
    int ModalDepth() const { return int(modalStack_.size()); }

    // A window of the shell took the focus: it stands above the desktop, and it becomes the
    // focused window and its activation handler runs, unless it already was. A disabled window
    // hands the focus back to the modal windows instead, which come back above it.
    void formActivated(TForm* form);
    // Makes a window the focused one again without running its activation handler.
    void restoreFocusedForm(TForm* form) { focused_ = form; }

    // Runs a message loop that the terminate flag ends; the main loop and every modal one.
    void runLoop(QEventLoop& loop);

    // Kept by ModalScope.
    void pushModal(QWidget* window);
    void popModal();
    // The modal windows still up come back above everything, outermost first: restored when
    // minimised, and raised, for the window manager may have put the desktop over them.
    void raiseModalWindows();
    // The same, and the activation goes back to the window the user works in.
    void bringBackModalWindows();
    // Activates a window and keeps it and the modal windows above the desktop.
    void activateAboveModalWindows(QWidget& window);
    // A window brought to the front or made active stands above the designed always-on-top window
    // until that is the active window again with nothing disabled; so does every window shown.
    void keepAboveTop(QWidget& window);
    // The designed always-on-top windows lose that place while any window is disabled, while
    // another window is the active one, so that it is seen, and while minimised. `active` is the
    // window that is active, or that the activation is being given to; `leaving` a window about to
    // be minimised.
    void updateStayOnTop(const QWidget* active = activeWindow(), const TForm* leaving = nullptr);
    // The shell's active window; none while another program's is.
    static QWidget* activeWindow();

private:
    // How long a window manager may name no active window while the activation changes hands.
    static constexpr int kActivationSettles = 250;

    void adopt(TForm* form, std::function<void()> clearReference);

    QList<TForm*> forms_;
    QList<std::function<void()>> clearReferences_;
    QList<QEventLoop*> loops_;
    QList<QPointer<QWidget>> modalStack_;
    TForm* focused_ = nullptr;
    bool terminated_ = false;
    QMetaObject::Connection stateWatch_;
    QTimer* activationLost_;
    QObject* menuKeys_;
    QObject* closeKey_;
    QObject* ownFocus_;
    OnTopOrder* onTop_;
    FirstWindowActivation* firstWindows_;
    RefusedActivation* refusedActivation_;
};

extern TApplication* Application;
