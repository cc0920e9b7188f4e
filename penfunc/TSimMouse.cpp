#include "penfunc/TSimMouse.h"

#include <cstdlib>

namespace scribo {

using namespace platform;

TSimMouse::TSimMouse(EventLoop& loop, PointerOutput& pointer)
    : Pointer_(pointer), TapTimer_(loop.CreateTimer()), DragTimer_(loop.CreateTimer()),
      RightTimer_(loop.CreateTimer()) {
    // Past this a pen-up is no longer a tap.
    TapTimer_->SetHandler([this] { TapTimer_->Stop(); });
    // No second touch came: the tap's click is complete.
    DragTimer_->SetHandler([this] {
        DragTimer_->Stop();
        LeftUp();
    });
    // A second touch held still: turn the held left button into a right click.
    RightTimer_->SetHandler([this] {
        RightTimer_->Stop();
        LeftUp();
        RightDown();
        RightUp();
    });
}

void TSimMouse::SetEnabled(bool on) {
    Enabled_ = on;
    if (on) {
        Dragging_ = false;
    } else {
        PenDown_ = false;
    }
}

void TSimMouse::PutPoint(int X, int Y, int State) {
    if (State != 0) {
        Buttons(State);
    } else if (X != 0 || Y != 0) {
        Move(X, Y);
    } else if (PenDown_) {
        PenUp();
    }
}

void TSimMouse::Reset() {
    // A button held by a tap or a drag would otherwise stay down in the system after the mode
    // changes, and the next real click would be taken as the end of a drag.
    if (LeftHeld_) LeftUp();
    TapTimer_->Stop();
    RightTimer_->Stop();
    DragTimer_->Stop();
    DownX_ = DownY_ = LastX_ = LastY_ = 0;
    PenDown_ = Moved_ = Dragging_ = Beeped_ = false;
}

void TSimMouse::Move(int X, int Y) {
    if (DragTimer_->IsActive()) {
        // The left button is still held from a tap a moment ago.
        DragTimer_->Stop();
        if (std::abs(X - DownX_) > kSecondTouchRange || std::abs(Y - DownY_) > kSecondTouchRange) {
            LeftUp();
        } else {
            Dragging_ = true;
            RightTimer_->Start(kRightMs);
        }
    }
    if (!PenDown_) {
        // The first point of a stroke only marks where the pen came down.
        TapTimer_->Start(kTapMs);
        LastX_ = DownX_ = X;
        LastY_ = DownY_ = Y;
        PenDown_ = true;
        return;
    }
    const bool far = std::abs(X - DownX_) > kTapRange || std::abs(Y - DownY_) > kTapRange;
    const int dx = X - LastX_;
    const int dy = Y - LastY_;
    LastX_ = X;
    LastY_ = Y;
    if (Dragging_) {
        if (far) {
            RightTimer_->Stop();
            if (!Beeped_) {
                Pointer_.Beep();
                Beeped_ = true;
            }
        }
    } else if (TapTimer_->IsActive() && far) {
        Moved_ = true;
    }
    // While a right click may still come, the pointer stays where the click is meant.
    if (!RightTimer_->IsActive()) MoveBy(dx, dy);
}

void TSimMouse::PenUp() {
    if (!Moved_) {
        if (TapTimer_->IsActive()) {
            if (Dragging_) {
                // A second quick tap near the first: with the button still down this is a double click.
                RightTimer_->Stop();
                LeftUp();
                LeftDown();
                LeftUp();
            } else {
                // The release follows when DragTimer expires, unless a second touch turns this into a drag.
                LeftDown();
                DragTimer_->Start(DragTimer);
            }
        } else if (Dragging_) {
            LeftUp();
        }
    }
    TapTimer_->Stop();
    Dragging_ = Moved_ = PenDown_ = Beeped_ = false;
}

void TSimMouse::Buttons(int flags) {
    if (Enabled_) Pointer_.SendButtons(flags);
}

void TSimMouse::LeftDown() {
    if (!Enabled_) return;
    Pointer_.SendButtons(kMouseLeftDown);
    LeftHeld_ = true;
    if (DownBeep) Pointer_.Beep();
}

void TSimMouse::LeftUp() {
    if (!Enabled_) return;
    Pointer_.SendButtons(kMouseLeftUp);
    LeftHeld_ = false;
}

void TSimMouse::RightDown() {
    if (!Enabled_) return;
    Pointer_.SendButtons(kMouseRightDown);
    if (DownBeep) Pointer_.Beep();
}

void TSimMouse::RightUp() {
    if (Enabled_) Pointer_.SendButtons(kMouseRightUp);
}

void TSimMouse::MoveBy(int DX, int DY) {
    if (Enabled_) Pointer_.MoveBy(DX, DY);
}

} // namespace scribo
