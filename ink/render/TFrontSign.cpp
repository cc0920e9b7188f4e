/*
 * Passes each point, still in writing-area units, to the overlay and then the renderer, since each
 * maps it to pixels itself.
 */
#include "ink/render/TFrontSign.h"

namespace scribo {

TFrontSign::TFrontSign(const platform::Screen& screen, platform::BitmapFactory& bitmaps,
                       std::unique_ptr<platform::OverlayWindow> overlay)
    : TRGBSign(screen, bitmaps), BackForm_(screen, std::move(overlay)) {
    SetTargetCanvas(&BackForm_.OverlayForm().GetCanvas());
}

void TFrontSign::DrawPoint(int X, int Y) {
    BackForm_.DrawPoint(X, Y);
    TRGBSign::DrawPoint(X, Y);
}

void TFrontSign::Clear() {
    BackForm_.Clear();
    // Without this the next point would continue the old stroke.
    PenUp();
}

} // namespace scribo
