/*
 * Maps points to pixels for TSign and replaces its fixed colour with the cycler's.
 */
#include "ink/render/TRGBSign.h"

#include "ink/render/AreaToScreen.h"

namespace scribo {

TRGBSign::TRGBSign(const platform::Screen& screen, platform::BitmapFactory& bitmaps)
    : TSign(screen, bitmaps), Screen_(screen) {}

void TRGBSign::SetPenColor(platform::Colour colour) { RGBObject_.SetColor(colour); }

// Called once per dot, so a rainbow advances with the dots drawn along a segment, not with the
// points received.
platform::Colour TRGBSign::GetPenColor() { return RGBObject_.NextColor(); }

void TRGBSign::DrawPoint(int X, int Y) {
    // The end-of-stroke point (0, 0) needs no mapping and goes straight through.
    if (X != 0 || Y != 0) {
        const platform::Size screen = Screen_.ScreenSize();
        X = AreaToScreen(X, screen.Width);
        Y = AreaToScreen(Y, screen.Height);
    }
    TSign::DrawPoint(X, Y);
}

// Only the colour is taken from the source's cycler, not its position in the sweep.
void TRGBSign::Assign(const TRGBSign& source) {
    // Read without stepping: copying settings must not move the source's rainbow on.
    SetPenColor(source.RGBObject_.CurrentColor());
    SetPenWidth(source.PenWidth());
    SetRainBow(source.RainBow());
    SetSignStyle(source.SignStyle());
}

} // namespace scribo
