#pragma once

#include "candidates/CandidateViews.h"

namespace scribo::forms {

// Makes the Qt candidate windows. On an X11 desktop it also gives the windows the recorder of the
// active window they hand the focus back to. Needs a running QApplication.
class QtCandidateWindowFactory : public CandidateWindowFactory {
public:
    QtCandidateWindowFactory();

    std::unique_ptr<MainResultView> CreateMainResultForm() override;
    std::unique_ptr<WordResultView> CreateLXResultForm() override;
};

} // namespace scribo::forms
