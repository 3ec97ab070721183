#include "platform/app/on_top_order.h"

#include "platform/app/form.h"
#include "platform/app/x11_properties.h"

#include <QEvent>
#include <algorithm>

void OnTopOrder::keepAbove(QWidget& window)
{
    if (auto* form = qobject_cast<TForm*>(&window); form && form->designedStayOnTop()) return;
    if (kept_.contains(&window)) return;
    kept_.append(&window);
    // Qt writes the hint anew at each showing, just before this event.
    window.installEventFilter(this);
    if (window.isVisible()) setTransientFor(window, owner_);
}

bool OnTopOrder::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::ShowToParent && window && kept_.contains(window))
        setTransientFor(*window, owner_);
    return false;
}

void OnTopOrder::update(const QList<TForm*>& forms, const QWidget* active, const TForm* leaving)
{
    kept_.removeIf([](const QPointer<QWidget>& window) { return window.isNull(); });
    const auto found =
        std::find_if(forms.begin(), forms.end(), [](TForm* f) { return f->designedStayOnTop(); });
    TForm* top = found != forms.end() ? *found : nullptr;
    const bool anyDisabled =
        std::any_of(forms.begin(), forms.end(), [](TForm* f) { return !f->isEnabled(); });
    // The user is back on it: it covers the others again.
    if (top && active == top && !anyDisabled) {
        for (const QPointer<QWidget>& window : std::as_const(kept_)) {
            window->removeEventFilter(this);
            if (window->isVisible()) setTransientFor(*window, nullptr);
        }
        kept_.clear();
    }
    for (TForm* form : forms)
        if (form->designedStayOnTop())
            form->setEffectiveStayOnTop(!anyDisabled && active == form && !form->isMinimized() &&
                                        form != leaving);
    QWidget* owner = top && top->isVisible() && !top->isMinimized() && top != leaving ? top : nullptr;
    if (owner == owner_) return;
    owner_ = owner;
    for (const QPointer<QWidget>& window : std::as_const(kept_))
        if (window->isVisible()) setTransientFor(*window, owner_);
}
