#pragma once

#include "ink/render/TSignStyle.h"
#include "platform/BitmapFactory.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/Screen.h"

#include <functional>
#include <memory>

namespace scribo {

// The ink renderer: draws pen points (screen pixels) as connected strokes in one of three pen
// styles on a screen-sized off-screen bitmap and copies each changed rectangle to the target
// canvas. Before drawing, the rectangle is first copied from the target into the bitmap, so the
// ink lands on top of whatever the target shows there.
class TSign {
public:
    // May change the colour a dot is about to be drawn with.
    using UpdateColorHandler = std::function<void(TSign& sender, platform::Colour& colour)>;

    static constexpr int kMaxPenWidth = 10;

    TSign(const platform::Screen& screen, platform::BitmapFactory& bitmaps);
    virtual ~TSign();
    TSign(const TSign&) = delete;
    TSign& operator=(const TSign&) = delete;

    virtual void SetPenColor(platform::Colour colour);
    virtual platform::Colour GetPenColor();
    // A point (0, 0) ends the stroke; any other point starts a stroke or continues it.
    virtual void DrawPoint(int X, int Y);
    virtual void PenUp();

    void SetTargetCanvas(platform::Canvas* canvas) { TargetCanvas_ = canvas; }
    platform::Canvas* TargetCanvas() const { return TargetCanvas_; }

    int PenWidth() const { return PenWidth_; }
    void SetPenWidth(int width);
    TSignStyle SignStyle() const { return SignStyle_; }
    void SetSignStyle(TSignStyle style) { SignStyle_ = style; }
    void SetOnUpdateColor(UpdateColorHandler handler) { OnUpdateColor_ = std::move(handler); }
    bool InStroke() const { return InStroke_; }

private:
    void StartStroke(int X, int Y);
    void LineToPoint(int X, int Y);
    void CopyFromTarget(const platform::Rect& rect);
    void CopyToTarget(const platform::Rect& rect);
    double NextBrushSize(int X, int Y) const;
    void UpdateColor();
    void DrawDot(int X, int Y);
    void DrawNib(int X, int Y);
    void DrawBrush(int X, int Y);

    int PenWidth_ = 5;
    TSignStyle SignStyle_ = TSignStyle::ssNormal;
    UpdateColorHandler OnUpdateColor_;
    platform::Colour Colour_ = platform::kBlack;
    double BrushSize_ = 0;
    double LastX_ = kNoOrigin;
    double LastY_ = 0;
    double TargetSize_ = 0;
    platform::Canvas* TargetCanvas_ = nullptr;
    bool InStroke_ = false;
    std::unique_ptr<platform::Canvas> Bitmap_;

    static constexpr double kNoOrigin = -1000;
};

} // namespace scribo
