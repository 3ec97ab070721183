#pragma once

#include <functional>

// Runs one event handler. A failure abandons the rest of it and is shown in the default error
// box; no exception leaves this function, so none crosses the event loop. True when the handler
// ran to its end.
bool guarded(const std::function<void()>& handler) noexcept;

#include <QObject>

// Binds a signal to a handler that runs through the guard.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler] { guarded(handler); });
}
