/*
 * Switches between the mouse, handwriting and signature receivers. Pen points go down to the
 * receiver of the current mode, while codes from the receivers come back through PutCommand, which
 * acts on mode changes and raises the rest to the parent. SetMode carries out each change and
 * clears all three receivers on the way.
 */
#include "core/TMainReceiver.h"

#include "core/CommandCodes.h"
#include "core/PenStateCodes.h"

#include <string>

namespace scribo {

TMainReceiver::TMainReceiver(std::unique_ptr<TModeReceiver> mouse, std::unique_ptr<TModeReceiver> recog,
                             std::unique_ptr<TModeReceiver> sign, std::function<void()> showSignature)
    : MouseReceiver_(std::move(mouse)), RecogReceiver_(std::move(recog)), SignReceiver_(std::move(sign)),
      showSignature_(std::move(showSignature)) {
    // The pointers must not be null. Each binding keeps a reference to this object, whose
    // PutCommand then sees the child's codes first.
    BindToParent(*MouseReceiver_, *this);
    BindToParent(*RecogReceiver_, *this);
    BindToParent(*SignReceiver_, *this);
}

// The signature receiver goes first: it was made last.
TMainReceiver::~TMainReceiver() {
    SignReceiver_.reset();
    RecogReceiver_.reset();
    MouseReceiver_.reset();
}

void TMainReceiver::ResetAll() {
    MouseReceiver_->Reset();
    RecogReceiver_->Reset();
    SignReceiver_->Reset();
}

void TMainReceiver::Reset() { ResetAll(); }

void TMainReceiver::PutPoint(int X, int Y, int State) {
    switch (Mode_) {
    case kMouse:
        if (State == kSwitchKeyPressed) {
            PutCommand(cmPenMode);
            return;
        }
        // Auxiliary-key changes other than the press of key 0 arrive as plain samples.
        MouseReceiver_->PutPoint(X, Y, State > 256 ? 0 : State);
        return;
    case kHandwriting:
        // Key changes never draw ink: only plain samples reach the recogniser.
        if (State == kSelectKeyReleased)
            RaiseCommand(cmSelectKey);
        else if (State == kDeleteKeyReleased)
            PutCommand(cmDeleteKey);
        else if (State == kSwitchKeyPressed)
            PutCommand(cmMouseMode);
        // State still holds the key code here, so a point that has just switched the mode draws
        // nothing.
        if (State == kPlainSample) RecogReceiver_->PutPoint(X, Y, 0);
        return;
    case kSignature: SignReceiver_->PutPoint(X, Y, State); return;
    default: return;
    }
}

void TMainReceiver::PutCommand(int Code) {
    switch (Code) {
    // The mode is restored before the code is raised, so listeners get cmModeChanged first, then
    // cmSignExit, with the earlier mode already active.
    case cmSignExit:
        SetMode(PreviousMode_);
        RaiseCommand(cmSignExit);
        return;
    case cmPenMode: SetMode(kHandwriting); return;
    case cmMouseMode: SetMode(kMouse); return;
    default: RaiseCommand(Code);
    }
}

void TMainReceiver::SetMode(std::uint8_t M) {
    // Asking for the current mode must change nothing: otherwise PreviousMode_ would be
    // overwritten with the same mode and cmSignExit would lose its way back.
    if (M == Mode_) return;
    PreviousMode_ = Mode_;
    ResetAll();
    Mode_ = M;
    // Entering signature mode raises no cmModeChanged; the callback, which may be empty, is called
    // instead.
    if (M == kSignature) {
        if (showSignature_) showSignature_();
    } else {
        RaiseCommand(cmModeChanged);
    }
}

void TMainReceiver::LoadKeys(std::string_view FileName) {
    // Set LayoutLetter before this call, as it is read just here. With 'A' and "Setting.dat" the
    // mouse receiver loads "MASetting.dat".
    const std::string layoutAndFile = std::string(1, static_cast<char>(LayoutLetter)) + std::string(FileName);
    MouseReceiver_->LoadKeys("M" + layoutAndFile);
    RecogReceiver_->LoadKeys("R" + layoutAndFile);
    SignReceiver_->LoadKeys("S" + layoutAndFile);
}

} // namespace scribo
