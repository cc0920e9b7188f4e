/*
 * Cycles a colour by sweeping one channel at a time between 0 and 255.
 */
#include "ink/render/TMyRGBObject.h"

namespace scribo {

platform::Colour TMyRGBObject::NextColor() {
    const platform::Colour colour = CurrentColor();
    if (Rainbow) Advance();
    return colour;
}

// Level and Channel stay as they are, so the next rainbow step overwrites the current channel from
// Level.
void TMyRGBObject::SetColor(platform::Colour colour) {
    R = platform::RedOf(colour);
    G = platform::GreenOf(colour);
    B = platform::BlueOf(colour);
}

void TMyRGBObject::Reset() {
    Rainbow = true;
    Step = 3;
    R = 255;
    G = 0;
    B = 255;
    Level = 255;
    Down = true;
    Channel = 1;
}

void TMyRGBObject::Advance() {
    // With Step 3, 85 steps take 255 to exactly 0; the 86th overshoots, is clamped and ends the
    // sweep.
    Level += Down ? -Step : Step;
    bool finished = false;
    if (Level < 0) {
        Level = 0;
        finished = true;
    } else if (Level >= 256) {
        Level = 255;
        finished = true;
    }
    int& component = Channel == 1 ? R : Channel == 2 ? G : B;
    component = Level;
    if (finished) {
        Down = !Down;
        Channel = Channel % 3 + 1;
    }
}

} // namespace scribo
