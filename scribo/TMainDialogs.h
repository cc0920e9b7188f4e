#pragma once

#include <functional>

namespace scribo {

class TPadIni;
class TRecog;

// The two modal dialogs the root opens, the about box and the settings dialog, and the teaching
// window. All are created at their first use and kept.
class TMainDialogs {
public:
    virtual ~TMainDialogs() = default;
    virtual void ShowAboutModal() = 0;
    // Fills the dialog from settings; true when the user closed it with OK (settings then hold
    // and have saved the new values).
    virtual bool ShowSettingsModal(TPadIni& settings) = 0;
    // Shows the "教我写字" window over recog (the root's recogniser) and brings it to the front;
    // it stays open beside everything else until the user closes it.
    virtual void ShowTeachWindow(TRecog& recog) = 0;
    // The recogniser given to ShowTeachWindow goes: the window goes first.
    virtual void DropTeachWindow() = 0;

    // What the settings dialog's "忘记所学" does; set by the root while it lives.
    std::function<void()> ForgetLearnt;
};

} // namespace scribo
