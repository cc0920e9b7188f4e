#include "penfunc/TSignMainRcv.h"

#include "core/CommandCodes.h"
#include "pad/PenState.h"

namespace scribo {

namespace {
constexpr int kSelectReleased = kTabletKeyCodes[0].Released;
constexpr int kDeleteReleased = kTabletKeyCodes[1].Released;
constexpr int kSwitchPressed = kTabletKeyCodes[2].Pressed;
} // namespace

TSignMainRcv::TSignMainRcv(const SignModePlatform& platform)
    : SignOnRcv_(platform.Screen, platform.Bitmaps, platform.Windows),
      BmpRcv_(platform.Screen, platform.Bitmaps, platform.Clipboard), Trigger_(platform.Folder) {
    BindToParent(SignOnRcv_, *this);
    BindToParent(BmpRcv_, *this);
    BindToParent(Trigger_, *this);
}

void TSignMainRcv::ApplySignParams(platform::Colour backColor, int shrinkScale) {
    BmpRcv_.BackColor = backColor;
    BmpRcv_.ShrinkScale = shrinkScale;
    BmpRcv_.Reset();
}

void TSignMainRcv::Reset() {
    Trigger_.Reset();
    SignOnRcv_.Reset();
    BmpRcv_.Reset();
}

void TSignMainRcv::PutPoint(int X, int Y, int State) {
    switch (State) {
    case 0:
        Trigger_.PutPoint(X, Y, State);
        SignOnRcv_.PutPoint(X, Y, State);
        BmpRcv_.PutPoint(X, Y, State);
        break;
    // Select and delete act on release; clear acts on the press, so writing afresh can begin
    // while the key is still held.
    case kSelectReleased: PutCommand(cmSignSend); break;
    case kDeleteReleased: PutCommand(cmSignExit); break;
    case kSwitchPressed: PutCommand(cmSignClear); break;
    default: break;
    }
}

void TSignMainRcv::Send() {
    SignOnRcv_.Reset();
    SignOnRcv_.HideSurface();
    RaiseCommand(cmSignExit);
    const bool offered = BmpRcv_.CopyToClipboard();
    BmpRcv_.Reset();
    // Without any picture there is nothing to paste, and Ctrl+V would paste whatever the
    // clipboard held before.
    if (offered) RaiseCommand(cmPaste);
}

void TSignMainRcv::PutCommand(int Code) {
    switch (Code) {
    case cmSignSend: Send(); break;
    case cmSignClear:
        BmpRcv_.Reset();
        SignOnRcv_.Reset();
        SignOnRcv_.ShowSurface();
        break;
    case cmSignExit:
        BmpRcv_.Reset();
        SignOnRcv_.Reset();
        SignOnRcv_.HideSurface();
        RaiseCommand(cmSignExit);
        break;
    case cmSignPenSync: BmpRcv_.Pen().Assign(SignOnRcv_.Pen()); break;
    default: RaiseCommand(Code);
    }
}

} // namespace scribo
