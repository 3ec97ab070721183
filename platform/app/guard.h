#pragma once

#include <functional>

// Runs one event handler. A failure abandons the rest of it and is shown in the default error
// box; no exception leaves this function, so none crosses the event loop. True when the handler
// ran to its end.
bool guarded(const std::function<void()>& handler) noexcept;
