#include "platform/app/on_top_order.h"

#include "platform/app/form.h"
#include "platform/app/window_manager.h"
#include "platform/app/x11_properties.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace {

// The shell's windows that the window manager stacks, but the always-on-top one: not its menus and
// tips, which it leaves alone.
bool stacked(const QWidget& window)
{
    const auto* form = qobject_cast<const TForm*>(&window);
    return managedByWindowManager(window) && (!form || !form->designedStayOnTop());
}

// With no window manager to keep the always-on-top place, the window takes it itself: over every
// other window, but those that stay on top whatever comes.
void raiseAboveAll(QWidget& top)
{
    top.raise();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &top && window->isVisible() && window->windowFlags() & Qt::WindowStaysOnTopHint)
            window->raise();
}

// The window manager may leave the always-on-top window where it stood when its place changes: one
// keeps the windows it let go of over it, one stacks it anew over the other program's window just
// made active. So it is put on top where it takes the place, and right under that window where
// another program's window is the active one.
void placeInTheStack(QWidget& top, bool onTop, const QWidget* active)
{
    if (onTop) {
        if (windowManagerRuns())
            restack(top, XCB_WINDOW_NONE, true);
        else
            raiseAboveAll(top);
        return;
    }
    const xcb_window_t other = active ? xcb_window_t(XCB_WINDOW_NONE) : activeWindowOnTheScreen();
    if (other && !QWidget::find(other)) restack(top, other, false);
}

} // namespace

OnTopOrder::OnTopOrder()
{
    qApp->installEventFilter(this);
}

void OnTopOrder::keepAbove(QWidget& window)
{
    if (!stacked(window)) return;
    auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.window == &window; });
    if (kept == kept_.end()) kept = kept_.insert(kept_.end(), {&window});
    link(*kept);
}

bool OnTopOrder::eventFilter(QObject* watched, QEvent* event)
{
    // Qt writes the hint anew at each showing, just before this event; a window shown comes to the
    // front.
    if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        for (Kept& kept : kept_)
            if (kept.window == window) kept.linked = false;
        keepAbove(*window);
    }
    return false;
}

void OnTopOrder::link(Kept& kept) const
{
    if (kept.linked || !kept.window->isVisible()) return;
    setTransientFor(*kept.window, owner_);
    kept.linked = true;
}

void OnTopOrder::update(const QList<TForm*>& forms, const QWidget* active, const TForm* leaving)
{
    kept_.removeIf([](const Kept& kept) { return kept.window.isNull(); });
    const auto found =
        std::find_if(forms.begin(), forms.end(), [](TForm* f) { return f->designedStayOnTop(); });
    TForm* top = found != forms.end() ? *found : nullptr;
    const bool anyDisabled =
        std::any_of(forms.begin(), forms.end(), [](TForm* f) { return !f->isEnabled(); });
    // The user is back on it: it covers the others again.
    if (top && active == top && !anyDisabled) {
        kept_.removeIf([](const Kept& kept) {
            if (kept.window->windowFlags() & Qt::WindowStaysOnTopHint) return false;
            if (kept.window->isVisible()) setTransientFor(*kept.window, nullptr);
            return true;
        });
    }
    for (TForm* form : forms) {
        if (!form->designedStayOnTop()) continue;
        const bool shown = form->isVisible() && !form->isMinimized() && form != leaving;
        const bool onTop = !anyDisabled && active == form && shown;
        form->setEffectiveStayOnTop(onTop);
        if (shown) placeInTheStack(*form, onTop, active);
    }
    QWidget* owner = top && top->isVisible() && !top->isMinimized() && top != leaving ? top : nullptr;
    if (owner == owner_) return;
    owner_ = owner;
    for (Kept& kept : kept_) {
        kept.linked = false;
        link(kept);
    }
}
