#pragma once

namespace scribo::platform {

// Button transitions of a synthesised mouse event. They are the same bits as the tablet's key
// transitions in a pen state code, so a key change can be passed on as a mouse event unchanged.
inline constexpr int kMouseLeftDown = 2;
inline constexpr int kMouseLeftUp = 4;
inline constexpr int kMouseRightDown = 8;
inline constexpr int kMouseRightUp = 16;
inline constexpr int kMouseMiddleDown = 32;
inline constexpr int kMouseMiddleUp = 64;

// The system's mouse pointer, driven as if by a mouse.
class PointerOutput {
public:
    virtual ~PointerOutput() = default;

    // One mouse event carrying the button transitions in flags (any combination of the bits
    // above, acted on in that order). Bits outside them are ignored.
    virtual void SendButtons(int flags) = 0;
    // Moves the pointer by dx, dy as a mouse would, so the user's pointer speed settings apply.
    virtual void MoveBy(int dx, int dy) = 0;
    // The system's warning sound.
    virtual void Beep() = 0;
};

} // namespace scribo::platform
