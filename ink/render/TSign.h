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
// styles and copies each changed rectangle to the target canvas. Each segment is drawn on a
// small off-screen bitmap that covers only the rectangle it changes: the rectangle is first
// copied from the target into it, so the ink lands on top of whatever the target shows there.
// That bitmap lives only while a stroke is drawn, so an idle renderer holds no pixels at all.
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

    // origin: where the target's top-left pixel lies on the screen, for a target that covers
    // only part of it.
    void SetTargetCanvas(platform::Canvas* canvas, platform::Point origin = {}) {
        TargetCanvas_ = canvas;
        TargetOrigin_ = origin;
    }
    platform::Canvas* TargetCanvas() const { return TargetCanvas_; }
    // The bitmap the current stroke is drawn on; null between strokes.
    const platform::Canvas* WorkBitmap() const { return Work_.get(); }

    int PenWidth() const { return PenWidth_; }
    void SetPenWidth(int width);
    TSignStyle SignStyle() const { return SignStyle_; }
    void SetSignStyle(TSignStyle style) { SignStyle_ = style; }
    void SetOnUpdateColor(UpdateColorHandler handler) { OnUpdateColor_ = std::move(handler); }
    bool InStroke() const { return InStroke_; }

private:
    void StartStroke(int X, int Y);
    void LineToPoint(int X, int Y);
    void EndStroke();
    platform::Rect Visible(const platform::Rect& rect) const;
    // Makes the work bitmap cover the visible part of rect and fills it with what the target shows.
    void CopyFromTarget(const platform::Rect& rect);
    void CopyToTarget(const platform::Rect& rect);
    platform::Point OnWork(platform::Point p) const { return {p.X - WorkOrigin_.X, p.Y - WorkOrigin_.Y}; }
    platform::Rect OnWork(const platform::Rect& r) const;
    platform::Rect OnTarget(const platform::Rect& r) const;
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
    platform::Point TargetOrigin_;
    bool InStroke_ = false;
    platform::BitmapFactory& Bitmaps_;
    // The work bitmap and where its top-left pixel lies on the screen.
    std::unique_ptr<platform::Canvas> Work_;
    platform::Point WorkOrigin_;
    // The last point drawn, where the next segment starts.
    platform::Point Pen_;

    static constexpr double kNoOrigin = -1000;
};

} // namespace scribo
