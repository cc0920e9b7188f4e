#pragma once

#include "candidates/CandidateViews.h"

namespace scribo::forms {

// Makes the Qt candidate windows. On an X11 desktop it also gives the windows the recorder of the
// active window they hand the focus back to; under Xwayland that window cannot be read (native
// Wayland programs are hidden from X11) and handing the focus to an X11 window seen earlier would
// take it from the program written into. Needs a running QApplication.
class QtCandidateWindowFactory : public CandidateWindowFactory {
public:
    // withSignature false: the main window offers no signature mode. Signing is done on the
    // full-screen ink of a tablet; on the writing pad there is none, so the button would do nothing.
    // readActiveWindow false: no recorder, the windows only refuse the focus.
    explicit QtCandidateWindowFactory(bool withSignature = true, bool readActiveWindow = true);

    std::unique_ptr<MainResultView> CreateMainResultForm() override;
    std::unique_ptr<WordResultView> CreateLXResultForm() override;

private:
    bool withSignature_;
};

} // namespace scribo::forms
