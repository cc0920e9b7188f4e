#pragma once

#include "ink/render/TMyRGBObject.h"
#include "ink/render/TSign.h"

namespace scribo {

// The renderer as the rest of the system uses it: points arrive in writing-area units (0..1024
// on each axis) and are mapped onto the screen; the colour comes from a cycler, so the ink can
// run through the rainbow.
class TRGBSign : public TSign {
public:
    TRGBSign(const platform::Screen& screen, platform::BitmapFactory& bitmaps);

    bool RainBow() const { return RGBObject_.Rainbow; }
    void SetRainBow(bool on) { RGBObject_.Rainbow = on; }

    void SetPenColor(platform::Colour colour) override;
    platform::Colour GetPenColor() override;
    void DrawPoint(int X, int Y) override;

    // Takes over the pen settings of another renderer: colour, width, rainbow and style.
    void Assign(const TRGBSign& source);

    // The screen the writing area is mapped onto.
    const platform::Screen& Screen() const { return Screen_; }

private:
    const platform::Screen& Screen_;
    TMyRGBObject RGBObject_;
};

} // namespace scribo
