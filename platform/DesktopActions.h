#pragma once

#include <string>

namespace scribo::platform {

// What the desktop does for the function keys that leave the input system: open addresses with
// the user's own programs, start a calculator, switch the computer off. Failures are not reported
// to the user (a key that does nothing is its own answer); they are logged.
class DesktopActions {
public:
    virtual ~DesktopActions() = default;

    // Opens url ("http://...", "mailto:") with the desktop's default handler.
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void StartCalculator() = 0;
    // Asks the system to power off; whether the request was accepted.
    virtual bool ShutDown() = 0;
};

} // namespace scribo::platform
