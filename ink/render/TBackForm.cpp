#include "ink/render/TBackForm.h"

#include "ink/render/AreaToScreen.h"

#include <algorithm>

namespace scribo {

using platform::Point;
using platform::Rect;

namespace {

// Keeps a pixel of the window in its shape while no ink is there: an empty shape would mean
// "no shape" to some window systems, i.e. the whole window.
constexpr Rect kCorner{0, 0, 1, 1};
// Where the window is shown once, off screen, before its first real appearance, so that it has
// been realised and the first stroke is not delayed.
constexpr Rect kOffScreen{10000, 0, 10001, 1};

} // namespace

TBackForm::TBackForm(const platform::Screen& screen, std::unique_ptr<platform::OverlayWindow> overlay)
    : Screen_(screen), OverlayForm_(std::move(overlay)) {}

void TBackForm::DrawPoint(int X, int Y) {
    if (X == 0 && Y == 0) {
        Drawing_ = false;
        return;
    }
    const platform::Size screen = Screen_.ScreenSize();
    const Point p{AreaToScreen(X, screen.Width), AreaToScreen(Y, screen.Height)};
    if (NeedsStart_)
        Start(p);
    else if (Widen(p))
        AddToRegion(InkRect_);
    Drawing_ = true;
}

void TBackForm::Start(Point p) {
    SetRegion({kCorner});
    if (FirstShow_) {
        OverlayForm_->PlaceTopmost(kOffScreen);
        OverlayForm_->ShowWithoutActivating();
        OverlayForm_->Hide();
        FirstShow_ = false;
    }
    InkRect_ = {65535, 65535, 0, 0};
    Widen(p);
    // The first point's own area is uncovered at once; a dot drawn without moving the pen would
    // otherwise never show.
    AddToRegion(InkRect_);
    NeedsStart_ = false;
    OverlayForm_->PlaceTopmost(FullScreen());
    OverlayForm_->ShowWithoutActivating();
}

void TBackForm::Clear() {
    SetRegion({kCorner});
    NeedsStart_ = true;
    Drawing_ = false;
    OverlayForm_->Hide();
}

bool TBackForm::Widen(Point p) {
    const int reach = PenWidth_ + kMargin;
    const Rect wider{std::min(InkRect_.Left, p.X - reach), std::min(InkRect_.Top, p.Y - reach),
                     std::max(InkRect_.Right, p.X + reach), std::max(InkRect_.Bottom, p.Y + reach)};
    if (wider == InkRect_) return false;
    InkRect_ = wider;
    return true;
}

void TBackForm::SetRegion(std::vector<Rect> region) {
    Region_ = std::move(region);
    OverlayForm_->SetShape(Region_);
}

void TBackForm::AddToRegion(const Rect& rect) {
    std::vector<Rect> region;
    for (const Rect& r : Region_)
        if (!rect.Contains(r)) region.push_back(r);
    region.push_back(rect);
    SetRegion(std::move(region));
}

Rect TBackForm::FullScreen() const {
    const platform::Size s = Screen_.ScreenSize();
    return {0, 0, s.Width, s.Height};
}

} // namespace scribo
