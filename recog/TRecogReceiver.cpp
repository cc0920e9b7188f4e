#include "recog/TRecogReceiver.h"

#include "core/CommandCodes.h"

#include <algorithm>
#include <utility>

namespace scribo {

TRecogReceiver::TRecogReceiver(platform::EventLoop& loop, std::unique_ptr<TFrontSign> ink, std::string folder)
    : trigger_(folder), ink_(std::move(ink)), engine_(loop, folder) {
    // Writing never presses a key: within a character no stroke counts as one, and a tap on a key
    // reaches the trigger on its own, after the character before it (KeyTapped).
    trigger_.FirstOnly = true;
    BindToParent(trigger_, *this);
    engine_.OnRecogFinished = [this](TRecogEngine&, std::vector<std::string>& list) { RecogFinished(list); };
}

void TRecogReceiver::Reset() {
    // What is left of a stroke in progress is judged afresh, as the engine takes it for a new one.
    inStroke_ = holding_ = false;
    held_.clear();
    trigger_.Reset();
    ink_->Clear();
    engine_.Reset();
}

void TRecogReceiver::PutPoint(int X, int Y, int State) {
    const Point point{X, Y, State};
    const bool touching = X != 0 || Y != 0;
    const bool begins = touching && !inStroke_;
    inStroke_ = touching;
    if (begins && OnKey({X, Y, X, Y})) {
        holding_ = true;
        held_.clear();
        heldBox_ = {X, Y, X, Y};
    }
    if (!holding_) {
        Pass(point);
        return;
    }
    if (!touching) {
        KeyTapped(point);
        return;
    }
    held_.push_back(point);
    heldBox_ = {std::min(heldBox_.Left, X), std::min(heldBox_.Top, Y), std::max(heldBox_.Right, X),
                std::max(heldBox_.Bottom, Y)};
    if (OnKey(heldBox_)) return;
    // Off the key: the stroke is writing, and everything it drew so far is ink.
    holding_ = false;
    for (const Point& p : std::exchange(held_, {})) Pass(p);
}

// Writing: the trigger counts the stroke, the engine keeps it and the ink shows it.
void TRecogReceiver::Pass(const Point& point) {
    trigger_.PutPoint(point.X, point.Y, point.State);
    engine_.PutPoint(point.X, point.Y);
    ink_->DrawPoint(point.X, point.Y);
}

void TRecogReceiver::KeyTapped(const Point& penUp) {
    holding_ = false;
    // Taken first: what the recognition raises on its way up may reset this receiver.
    const std::vector<Point> tap = std::exchange(held_, {});
    // Whoever taps a key has finished the character before it, whether or not the pause has run
    // out yet (a busy machine may not have let it).
    engine_.EndPause();
    trigger_.Reset();
    for (const Point& p : tap) trigger_.PutPoint(p.X, p.Y, p.State);
    trigger_.PutPoint(penUp.X, penUp.Y, penUp.State);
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
