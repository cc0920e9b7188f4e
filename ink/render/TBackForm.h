#pragma once

#include "platform/Geometry.h"
#include "platform/OverlayWindow.h"
#include "platform/Screen.h"

#include <memory>
#include <vector>

namespace scribo {

// Keeps the full-screen overlay out of the way: hidden until ink is drawn, and then visible only
// over the rectangle the ink has covered so far, so the rest of the screen stays visible and
// usable. Points arrive in writing-area units.
class TBackForm {
public:
    // How far beyond a point the uncovered area reaches besides PenWidth: as far as a segment's
    // redrawn rectangle reaches around its points.
    static constexpr int kMargin = 40;

    TBackForm(const platform::Screen& screen, std::unique_ptr<platform::OverlayWindow> overlay);
    TBackForm(const TBackForm&) = delete;
    TBackForm& operator=(const TBackForm&) = delete;

    // An extra margin around each point.
    int PenWidth() const { return PenWidth_; }
    void SetPenWidth(int width) { PenWidth_ = width; }

    void DrawPoint(int X, int Y);
    // Hides the overlay; the next point starts a new ink region.
    void Clear();

    platform::OverlayWindow& OverlayForm() { return *OverlayForm_; }
    const platform::Rect& InkRect() const { return InkRect_; }
    bool Drawing() const { return Drawing_; }

private:
    void Start(platform::Point p);
    bool Widen(platform::Point p);
    void SetRegion(std::vector<platform::Rect> region);
    void AddToRegion(const platform::Rect& rect);
    platform::Rect FullScreen() const;

    const platform::Screen& Screen_;
    std::unique_ptr<platform::OverlayWindow> OverlayForm_;
    int PenWidth_ = 0;
    platform::Rect InkRect_;
    bool NeedsStart_ = true;
    bool Drawing_ = false;
    bool FirstShow_ = true;
    std::vector<platform::Rect> Region_;
};

} // namespace scribo
