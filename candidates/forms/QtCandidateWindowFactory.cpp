/*
 * Hands out the two candidate windows behind their view interfaces and, on an xcb desktop,
 * installs the active-window recorder all of them share.
 */
#include "candidates/forms/QtCandidateWindowFactory.h"

#include "candidates/forms/TLXResultForm.h"
#include "candidates/forms/TMainResultForm.h"
#include "candidates/forms/TNoActive.h"
#include "platform/x11/X11ActiveWindowRecorder.h"

#include <QGuiApplication>

namespace scribo::forms {

QtCandidateWindowFactory::QtCandidateWindowFactory(bool withSignature, bool readActiveWindow)
    : withSignature_(withSignature) {
    // The recorder belongs to TNoActive as a whole, so a second factory keeps the one already
    // installed, with whatever it has recorded.
    if (readActiveWindow && QGuiApplication::platformName() == "xcb" && !TNoActive::Recorder()) {
        TNoActive::SetRecorder(std::make_shared<platform::x11::X11ActiveWindowRecorder>());
    }
}

std::unique_ptr<MainResultView> QtCandidateWindowFactory::CreateMainResultForm() {
    auto form = std::make_unique<TMainResultForm>();
    if (!withSignature_) form->LeaveOutSignature();
    return form;
}

std::unique_ptr<WordResultView> QtCandidateWindowFactory::CreateLXResultForm() {
    return std::make_unique<TLXResultForm>();
}

} // namespace scribo::forms
