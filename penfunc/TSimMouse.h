#pragma once

#include "platform/PointerOutput.h"
#include "platform/Timer.h"

#include <memory>

namespace scribo {

// The pen as a touch pad: movement with the pen down moves the pointer relatively, a short tap is
// a left click, a quick second touch near a tap drags or double-clicks, and holding still at the
// start of such a drag gives a right click. Tablet keys arrive as mouse button transitions.
class TSimMouse {
public:
    static constexpr int kTapMs = 200;
    static constexpr int kRightMs = 600;
    static constexpr int kDefaultDragMs = 220;
    // A touch farther than this from a tap (writing-area units) is not part of the same gesture.
    static constexpr int kSecondTouchRange = 80;
    // Moving farther than this from where the pen came down is a movement, not a tap.
    static constexpr int kTapRange = 10;

    // loop and pointer must outlive the emulator.
    TSimMouse(platform::EventLoop& loop, platform::PointerOutput& pointer);

    void PutPoint(int X, int Y, int State);
    void Reset();

    bool DownBeep = false;
    int DragTimer = kDefaultDragMs;
    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool on);

private:
    void Move(int X, int Y);
    void PenUp();
    void LeftDown();
    void LeftUp();
    void RightDown();
    void RightUp();
    void MoveBy(int DX, int DY);
    void Buttons(int flags);

    platform::PointerOutput& Pointer_;
    std::unique_ptr<platform::Timer> TapTimer_;
    std::unique_ptr<platform::Timer> DragTimer_;
    std::unique_ptr<platform::Timer> RightTimer_;
    bool Enabled_ = true;
    int DownX_ = 0;
    int DownY_ = 0;
    int LastX_ = 0;
    int LastY_ = 0;
    bool PenDown_ = false;
    bool Moved_ = false;
    bool Dragging_ = false;
    bool Beeped_ = false;
    // Whether a left down of ours still waits for its left up.
    bool LeftHeld_ = false;
};

} // namespace scribo
