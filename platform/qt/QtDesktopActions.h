#pragma once

#include "platform/DesktopActions.h"

#include <string>
#include <vector>

namespace scribo::platform::qt {

// The freedesktop way: addresses through xdg-open, the default browser from xdg-settings (or the
// x-www-browser alternative), a calculator from a short list of known ones, power-off through
// logind on the system bus. Programs are always started with argument lists.
class QtDesktopActions : public DesktopActions {
public:
    // Calculators tried in this order; the first one found in PATH is started.
    static const std::vector<std::string>& Calculators();

    void OpenUrl(const std::string& url) override;
    void StartCalculator() override;
    bool ShutDown() override;
    // The program of the default browser's desktop entry; empty when there is none.
};

} // namespace scribo::platform::qt
