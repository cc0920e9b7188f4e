#include "ink/render/TSign.h"

#include "ink/render/BrushSize.h"
#include "platform/LineDda.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace scribo {

using platform::Colour;
using platform::Point;
using platform::Rect;

namespace {

// Ink never reaches further than this from the points of a segment, so only this much around
// a segment travels between the work bitmap and the target, and the bitmap is never larger.
constexpr int kMargin = 40;

// The outline of the brush tip, in units of the brush size from the tip's origin.
constexpr std::array<std::pair<double, double>, 14> kBrushTip{{
    {0.8, 1.15},
    {1.0, 1.07},
    {1.1, 0.85},
    {1.12, 0.7},
    {1.1, 0.65},
    {1.05, 0.4},
    {0.8, 0.2},
    {0.4, 0.05},
    {0, 0},
    {0.2, 0.2},
    {0.4, 0.6},
    {0.45, 0.75},
    {0.55, 1.05},
    {0.8, 1.2},
}};

constexpr double kBrushEasing = 0.25;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Moves `from` towards `to` by at most one.
double StepTowards(double from, double to) {
    if (std::abs(to - from) <= 1) return to;
    return to > from ? from + 1 : from - 1;
}

} // namespace

// Renderers are made from the screen like everything that draws on it; this one needs none of
// it, since its work bitmap follows the ink rather than the screen.
TSign::TSign(const platform::Screen&, platform::BitmapFactory& bitmaps) : Bitmaps_(bitmaps) {}

TSign::~TSign() = default;

void TSign::SetPenColor(Colour colour) { Colour_ = colour; }

Colour TSign::GetPenColor() { return Colour_; }

void TSign::SetPenWidth(int width) { PenWidth_ = std::min(width, kMaxPenWidth); }

void TSign::DrawPoint(int X, int Y) {
    if (X == 0 && Y == 0) {
        EndStroke();
        return;
    }
    if (InStroke_)
        LineToPoint(X, Y);
    else
        StartStroke(X, Y);
    InStroke_ = true;
}

void TSign::PenUp() { EndStroke(); }

void TSign::EndStroke() {
    InStroke_ = false;
    Work_.reset();
}

void TSign::StartStroke(int X, int Y) {
    BrushSize_ = 0;
    LastX_ = kNoOrigin;
    const Rect dirty = Rect::FromSize(X - kMargin, Y - kMargin, 2 * kMargin, 2 * kMargin);
    CopyFromTarget(dirty);
    TargetSize_ = NextBrushSize(X, Y);
    DrawDot(X, Y);
    Pen_ = {X, Y};
    CopyToTarget(dirty);
}

void TSign::LineToPoint(int X, int Y) {
    const Point from = Pen_;
    const Rect dirty = Rect::FromSize(std::min(from.X, X) - kMargin, std::min(from.Y, Y) - kMargin,
                                      std::abs(X - from.X) + 2 * kMargin, std::abs(Y - from.Y) + 2 * kMargin);
    CopyFromTarget(dirty);
    TargetSize_ = NextBrushSize(X, Y);
    platform::LineDda(from, {X, Y}, [this](Point p) { DrawDot(p.X, p.Y); });
    CopyToTarget(dirty);
    Pen_ = {X, Y};
}

Rect TSign::OnWork(const Rect& r) const {
    return {r.Left - WorkOrigin_.X, r.Top - WorkOrigin_.Y, r.Right - WorkOrigin_.X, r.Bottom - WorkOrigin_.Y};
}

Rect TSign::OnTarget(const Rect& r) const {
    return {r.Left - TargetOrigin_.X, r.Top - TargetOrigin_.Y, r.Right - TargetOrigin_.X, r.Bottom - TargetOrigin_.Y};
}

// The part of rect the target shows: all that needs drawing. Without a target nothing shows, but
// the dots are still drawn (on a bitmap of one pixel) so that the brush keeps its course.
Rect TSign::Visible(const Rect& rect) const {
    if (!TargetCanvas_) return {};
    const platform::Size size = TargetCanvas_->GetSize();
    return rect.Intersected(Rect::FromSize(TargetOrigin_.X, TargetOrigin_.Y, size.Width, size.Height));
}

// A bitmap large enough is reused from segment to segment of a stroke; only a longer segment
// makes a larger one.
void TSign::CopyFromTarget(const Rect& rect) {
    const Rect visible = Visible(rect);
    const int width = std::max(visible.Width(), 1);
    const int height = std::max(visible.Height(), 1);
    const platform::Size size = Work_ ? Work_->GetSize() : platform::Size{};
    if (size.Width < width || size.Height < height)
        Work_ = Bitmaps_.CreateBitmap({std::max(size.Width, width), std::max(size.Height, height)});
    WorkOrigin_ = {visible.Left, visible.Top};
    if (!visible.IsEmpty()) Work_->CopyRect(OnWork(visible), *TargetCanvas_, OnTarget(visible));
}

void TSign::CopyToTarget(const Rect& rect) {
    const Rect visible = Visible(rect);
    if (!visible.IsEmpty()) TargetCanvas_->CopyRect(OnTarget(visible), *Work_, OnWork(visible));
}

double TSign::NextBrushSize(int X, int Y) const {
    return scribo::NextBrushSize(PenWidth_, BrushSize_, std::hypot(X - Pen_.X, Y - Pen_.Y));
}

void TSign::UpdateColor() {
    if (OnUpdateColor_) OnUpdateColor_(*this, Colour_);
    const Colour colour = GetPenColor();
    Work_->SetBrushColour(colour);
    Work_->SetPenColour(colour);
}

void TSign::DrawDot(int X, int Y) {
    UpdateColor();
    const int w = PenWidth_;
    switch (SignStyle_) {
    case TSignStyle::ssNormal: Work_->FillEllipse(OnWork(Rect{X - 2 * w, Y - 2 * w, X + 2 * w, Y + 2 * w})); break;
    case TSignStyle::ssGangbi: DrawNib(X, Y); break;
    case TSignStyle::ssMaobi: DrawBrush(X, Y); break;
    }
}

void TSign::DrawNib(int X, int Y) {
    const int w = PenWidth_;
    const int x0 = X - 2 * w;
    const int y0 = Y - 2 * w;
    const std::array<Point, 4> nib{{OnWork(Point{x0, y0}), OnWork(Point{x0 + 2, y0}),
                                    OnWork(Point{x0 + 2 + 4 * w, y0 + 4 * w}), OnWork(Point{x0 + 4 * w, y0 + 4 * w})}};
    Work_->FillPolygon(nib);
    Work_->SetPenColour(platform::kWhite);
    Work_->MoveTo(OnWork(Point{x0, y0}));
    Work_->LineTo(OnWork(Point{x0 + 2, y0}));
}

void TSign::DrawBrush(int X, int Y) {
    if (BrushSize_ > 0) {
        if (BrushSize_ - TargetSize_ > kBrushEasing) BrushSize_ -= kBrushEasing;
        if (TargetSize_ - BrushSize_ > kBrushEasing) BrushSize_ += kBrushEasing;
    } else {
        BrushSize_ = TargetSize_;
    }
    const double s = BrushSize_;
    double ox = X - 0.8 * s;
    double oy = Y - 0.7 * s;
    // The tip trails the pen by at most a pixel per dot on each axis, which smooths the stroke.
    if (LastX_ != kNoOrigin) {
        ox = StepTowards(LastX_, ox);
        oy = StepTowards(LastY_, oy);
    }
    LastX_ = ox;
    LastY_ = oy;
    std::array<Point, kBrushTip.size()> tip;
    for (std::size_t i = 0; i < tip.size(); ++i)
        tip[i] = OnWork(Point{Round(ox + kBrushTip[i].first * s), Round(oy + kBrushTip[i].second * s)});
    Work_->FillPolygon(tip);
}

} // namespace scribo
