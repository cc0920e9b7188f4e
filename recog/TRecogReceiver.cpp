#include "recog/TRecogReceiver.h"

#include "core/CommandCodes.h"

namespace scribo {

TRecogReceiver::TRecogReceiver(platform::EventLoop& loop, std::unique_ptr<TFrontSign> ink, std::string folder)
    : trigger_(folder), ink_(std::move(ink)), engine_(loop, folder) {
    // Only a stroke that starts a character can be a key: a dot inside a key while writing is ink.
    trigger_.FirstOnly = true;
    BindToParent(trigger_, *this);
    engine_.OnRecogFinished = [this](TRecogEngine&, std::vector<std::string>& list) { RecogFinished(list); };
}

void TRecogReceiver::Reset() {
    trigger_.Reset();
    ink_->Clear();
    engine_.Reset();
}

// The trigger sees the pen-up first: a key tap resets everything before the engine could start
// its pause, so the tap is never recognised.
void TRecogReceiver::PutPoint(int X, int Y, int State) {
    trigger_.PutPoint(X, Y, State);
    engine_.PutPoint(X, Y);
    ink_->DrawPoint(X, Y);
}

void TRecogReceiver::PutCommand(int Code) {
    Reset();
    RaiseCommand(Code);
}

void TRecogReceiver::RecogFinished(std::vector<std::string>& resultList) {
    trigger_.Reset();
    ink_->Clear();
    if (!resultList.empty()) RaiseCommand(cmRecognized);
}

} // namespace scribo
