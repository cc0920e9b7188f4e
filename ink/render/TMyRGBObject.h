#pragma once

#include "platform/Colour.h"

namespace scribo {

// The colour cycler of rainbow ink: every colour it hands out moves one channel by Step levels,
// sweeping red down, green up, blue down, red up, green down, blue up, and so on.
class TMyRGBObject {
public:
    TMyRGBObject() { Reset(); }

    // The current colour; with Rainbow on, the cycler then moves on by one step.
    platform::Colour NextColor();
    // The current colour, without moving on.
    platform::Colour CurrentColor() const { return platform::Rgb(R, G, B); }
    void SetColor(platform::Colour colour);
    void Reset();

    bool Rainbow = true;
    int Step = 3;

private:
    void Advance();

    int B = 255;
    int Level = 255;
    bool Down = true;
    int G = 0;
    int R = 255;
    int Channel = 1; // 1 red, 2 green, 3 blue
};

} // namespace scribo
