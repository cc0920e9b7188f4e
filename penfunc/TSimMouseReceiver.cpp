/*
 * Feeds each point to the key trigger and the mouse emulator; commands from the bound trigger come
 * back through PutCommand.
 */
#include "penfunc/TSimMouseReceiver.h"

#include "core/CommandCodes.h"

namespace scribo {

TSimMouseReceiver::TSimMouseReceiver(platform::EventLoop& loop, platform::PointerOutput& pointer, std::string folder)
    : Mouse_(loop, pointer), Trigger_(std::move(folder)) {
    BindToParent(Trigger_, *this);
}

void TSimMouseReceiver::Reset() {
    Mouse_.Reset();
    Trigger_.Reset();
}

void TSimMouseReceiver::PutPoint(int X, int Y, int State) {
    Trigger_.PutPoint(X, Y, State);
    Mouse_.PutPoint(X, Y, State);
}

void TSimMouseReceiver::PutCommand(int Code) {
    // A left button still held is released before the parent acts on the command.
    if (IsFunctionKey(Code)) Reset();
    RaiseCommand(Code);
}

} // namespace scribo
