#include "platform/app/focus_without_window_manager.h"

#include "platform/app/application.h"
#include "platform/app/window_manager.h"
#include "platform/app/x11_properties.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace {

// The shell's shown window that lies on top of the others on the screen.
QWidget* topmostShown()
{
    xcb_connection_t* c = x11Connection();
    if (!c) return nullptr;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow(c)), nullptr), &free);
    if (!tree) return nullptr;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
        for (QWidget* window : windows)
            if (window->isVisible() && managedByWindowManager(*window) &&
                window->internalWinId() == children[i])
                return window;
    return nullptr;
}

// Asked of the server: Qt learns that the focus has gone to another program's window only a while
// after it has.
bool hasTheFocus(const QWindow& window)
{
    xcb_connection_t* c = x11Connection();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
        c ? xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr) : nullptr, &free);
    return focus && focus->focus == window.winId();
}

// As a window manager does on a click: the window comes to the front, and takes the keys. Qt may
// not have seen the focus go, and then sees no activation to act on, so the stacking rules are
// applied here.
void takeTheFocus(QWidget& window)
{
    if (!window.isEnabled()) {
        Application->bringBackModalWindows();
        return;
    }
    window.raise();
    window.activateWindow();
    Application->updateStayOnTop(&window);
}

} // namespace

FocusWithoutWindowManager::FocusWithoutWindowManager(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
}

bool FocusWithoutWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the window first, and its widgets after.
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
        auto* window = static_cast<QWindow*>(watched);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window && managedByWindowManager(*widget) &&
                !hasTheFocus(*window) && !windowManagerRuns())
                takeTheFocus(*widget);
        return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Hide && widget->isWindow() && widget == QApplication::activeWindow() &&
        !windowManagerRuns()) {
        // Once the window has left the screen, unless another one has been made active meanwhile.
        QTimer::singleShot(0, this, [] {
            const QWidget* active = QApplication::activeWindow();
            if (active && active->isVisible()) return;
            if (QWidget* top = topmostShown()) takeTheFocus(*top);
        });
    }
    return false;
}
