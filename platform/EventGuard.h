#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace scribo::platform {

// An input method runs all day: an error inside one event handler (a timer, a task handed over
// from a device thread, a window event) must not end the program. Every handler runs through
// RunGuarded, which catches whatever it throws, reports it and returns, so the loop goes on.

// Receives the message of an error that left a handler. systemError is true for the system's own
// errors (scribo::Exception), which a program shows to the user; the rest are logged.
using EventErrorReporter = std::function<void(const std::string& message, bool systemError)>;

// Replaces the reporter; an empty one restores the default, which logs every error.
void SetEventErrorReporter(EventErrorReporter reporter);

// Runs handler; no exception leaves it. source names the kind of handler in the log.
void RunGuarded(std::string_view source, const std::function<void()>& handler) noexcept;

} // namespace scribo::platform
