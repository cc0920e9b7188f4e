#pragma once

#include <functional>

namespace scribo {

class TPadIni;

// The two modal dialogs the root opens: the about box and the settings dialog. Both are created
// at their first use and kept.
class TMainDialogs {
public:
    virtual ~TMainDialogs() = default;
    virtual void ShowAboutModal() = 0;
    // Fills the dialog from settings; true when the user closed it with OK (settings then hold
    // and have saved the new values).
    virtual bool ShowSettingsModal(TPadIni& settings) = 0;

    // What the settings dialog's "忘记所学" does; set by the root while it lives.
    std::function<void()> ForgetLearnt;
};

} // namespace scribo
