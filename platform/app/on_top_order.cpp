#include "platform/app/on_top_order.h"

#include "platform/app/form.h"
#include "platform/app/x11_properties.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace {

// The shell's windows that the window manager stacks, but the always-on-top one: not its menus and
// tips, which it leaves alone.
bool stacked(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    if (!window.isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop ||
        window.windowFlags() & Qt::X11BypassWindowManagerHint)
        return false;
    const auto* form = qobject_cast<const TForm*>(&window);
    return !form || !form->designedStayOnTop();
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
    for (TForm* form : forms)
        if (form->designedStayOnTop())
            form->setEffectiveStayOnTop(!anyDisabled && active == form && !form->isMinimized() &&
                                        form != leaving);
    QWidget* owner = top && top->isVisible() && !top->isMinimized() && top != leaving ? top : nullptr;
    if (owner == owner_) return;
    owner_ = owner;
    for (Kept& kept : kept_) {
        kept.linked = false;
        link(kept);
    }
}
