#pragma once

#include "ink/render/TBackForm.h"
#include "ink/render/TRGBSign.h"

namespace scribo {

// The live ink of handwriting mode: a renderer that draws on the full-screen overlay, uncovering
// the overlay where each point lands before drawing it.
class TFrontSign : public TRGBSign {
public:
    TFrontSign(const platform::Screen& screen, platform::BitmapFactory& bitmaps,
               std::unique_ptr<platform::OverlayWindow> overlay);

    void DrawPoint(int X, int Y) override;
    // Removes the ink from the screen and ends the stroke.
    void Clear();

    TBackForm& BackForm() { return BackForm_; }

private:
    TBackForm BackForm_;
};

} // namespace scribo
