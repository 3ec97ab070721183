#include "platform/app/application.h"

#include "platform/app/close_key.h"
#include "platform/app/first_window_activation.h"
#include "platform/app/focus_without_window_manager.h"
#include "platform/app/form.h"
#include "platform/app/menu_keys.h"
#include "platform/app/on_top_order.h"
#include "platform/app/refused_activation.h"
#include "platform/app/window_manager.h"
#include "platform/app/x11_properties.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFont>
#include <QTimer>
#include <csignal>

TApplication* Application = nullptr;

namespace {

// Runs a call once a window's first paint has reached the screen, or after a while should the
// window never be painted (covered from the start, the screen not showing it).
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> call) : QObject(window), call_(std::move(call))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, &AfterFirstPaint::run);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued, so that the painted pixels are flushed first.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(this, &AfterFirstPaint::run, Qt::QueuedConnection);
        return false;
    }

private:
    static constexpr int kLongestWaitMs = 250;

    void run()
    {
        if (done_) return;
        done_ = true;
        parent()->removeEventFilter(this);
        deleteLater();
        call_();
    }

    std::function<void()> call_;
    bool done_ = false;
};

} // namespace

TApplication::TApplication()
{
    Application = this;
    // The platform's screen font has the widths of Liberation Sans; fontconfig's own choice for it,
    // DejaVu Sans, is a tenth wider and would cut the captions laid out in it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // Only the terminate flag ends the shell, never the last window being hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // A file-size limit then fails a save with "Stream write error" instead of ending the shell.
    std::signal(SIGXFSZ, SIG_IGN);
    // The activation going to another program's window, or coming back from it. Gone to no window
    // at all, it comes back: a window manager may refuse the activation of a window of the shell
    // asked for just before the active one goes (xfwm4 does), and then leaves none active. That is
    // seen a moment later: a window manager names no active window for a while on every change.
    activationLost_ = new QTimer();
    activationLost_->setSingleShot(true);
    activationLost_->setInterval(kActivationSettles);
    QObject::connect(activationLost_, &QTimer::timeout, activationLost_, [this] {
        if (QGuiApplication::applicationState() != Qt::ApplicationActive && windowManagerRuns() &&
            !activeWindowOnTheScreen())
            bringBackModalWindows();
    });
    stateWatch_ = QObject::connect(
        qApp, &QGuiApplication::applicationStateChanged, qApp, [this](Qt::ApplicationState state) {
            updateStayOnTop();
            if (state != Qt::ApplicationActive) activationLost_->start();
        });
    menuKeys_ = new MenuKeys(qApp);
    closeKey_ = new CloseKey(qApp);
    ownFocus_ = new FocusWithoutWindowManager(qApp);
    onTop_ = new OnTopOrder();
    firstWindows_ = new FirstWindowActivation();
    refusedActivation_ = new RefusedActivation();
}

TApplication::~TApplication()
{
    delete refusedActivation_;
    delete firstWindows_;
    delete ownFocus_;
    delete closeKey_;
    delete menuKeys_;
    QObject::disconnect(stateWatch_);
    delete activationLost_;
    qDeleteAll(forms_);
    delete onTop_;
    for (const auto& clear : clearReferences_)
        clear();
    if (Application == this) Application = nullptr;
}

void TApplication::adopt(TForm* form, std::function<void()> clearReference)
{
    forms_.append(form);
    clearReferences_.append(std::move(clearReference));
    guarded([form] { form->FormCreate(); });
}

int TApplication::Run()
{
    if (TForm* main = MainForm(); main && !terminated_) {
        main->Show();
        // The main window's activation starts programs and hides the panels; the user sees the
        // window first.
        new AfterFirstPaint(main, [this, main] { formActivated(main); });
        QEventLoop loop;
        runLoop(loop);
    }
    return 0;
}

void TApplication::runLoop(QEventLoop& loop)
{
    if (terminated_) return;
    loops_.append(&loop);
    loop.exec();
    loops_.removeOne(&loop);
}

void TApplication::Terminate()
{
    terminated_ = true;
    for (QEventLoop* loop : loops_)
        loop->quit();
    for (const QPointer<QWidget>& window : modalStack_)
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->reject();
}

QWidget* TApplication::ModalWindow() const
{
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

void TApplication::formActivated(TForm* form)
{
    keepAboveTop(*form);
    updateStayOnTop();
    if (!form->isEnabled()) {
        bringBackModalWindows();
        return;
    }
    if (form == focused_) return;
    focused_ = form;
    guarded([form] { form->FormActivate(); });
}

void TApplication::pushModal(QWidget* window)
{
    modalStack_.append(window);
}

void TApplication::popModal()
{
    modalStack_.removeLast();
}

void TApplication::raiseModalWindows()
{
    for (const QPointer<QWidget>& window : modalStack_) {
        if (!window || !window->isVisible()) continue;
        if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    flushWindowRequests();
}

void TApplication::bringBackModalWindows()
{
    // Back to the window the user works in: the focused window when it takes input (one shown
    // modelessly from the modal window), else the innermost modal window.
    QWidget* target = focused_ && focused_->isEnabled() && focused_->isVisible() ? focused_ : ModalWindow();
    if (target) activateAboveModalWindows(*target);
}

void TApplication::activateAboveModalWindows(QWidget& window)
{
    // The activation comes first: the window manager restacks on each change of focus, so the
    // raising follows.
    window.activateWindow();
    // A window manager's focus-stealing prevention may refuse it over the shell's own full-screen
    // window (fluxbox does), so it is asked for on the user's behalf as well.
    if (windowManagerRuns() && window.internalWinId())
        activateOnUsersBehalf(xcb_window_t(window.internalWinId()), userTimeInTheShell(x11Connection()));
    raiseModalWindows();
    window.raise();
    flushWindowRequests();
}

void TApplication::keepAboveTop(QWidget& window)
{
    onTop_->keepAbove(window);
}

void TApplication::updateStayOnTop(const QWidget* active, const TForm* leaving)
{
    onTop_->update(forms_, active, leaving);
}

QWidget* TApplication::activeWindow()
{
    // The activation leaving for another program is told before the active window is.
    return QGuiApplication::applicationState() == Qt::ApplicationActive ? QApplication::activeWindow()
                                                                        : nullptr;
}
