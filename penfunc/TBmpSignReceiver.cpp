/*
 * Signing only gathers packed points; the picture is made later by replaying them twice, first to
 * measure the ink in screen pixels and then to draw it on a bitmap of that size. BuildPicture runs
 * both passes, scales the result into Picture_ and empties the buffer, so calling it again without
 * new points leaves the last picture as it is. A point of (0, 0) is a pen-up in the stored data:
 * it never widens the bounds, but it is replayed so that strokes stay apart.
 */
#include "penfunc/TBmpSignReceiver.h"

#include "ink/render/AreaToScreen.h"

#include "core/CommandCodes.h"
#include "ink/TPenPoint.h"

#include <algorithm>
#include <array>

namespace scribo {

using namespace platform;

namespace {
// An inside-out rectangle, so the first on-screen point replaces all four edges: with sx 100 and m
// 22, Left becomes 78 and Right 122.
constexpr Rect kNoBounds{65535, 65535, 0, 0};
}

TBmpSignReceiver::TBmpSignReceiver(const Screen& screen, BitmapFactory& bitmaps, PictureClipboard& clipboard)
    : Screen_(screen), Bitmaps_(bitmaps), Clipboard_(clipboard), Pen_(screen, bitmaps), Bounds_(kNoBounds) {}

void TBmpSignReceiver::Reset() {
    Points_.SetCount(0);
    Bounds_ = kNoBounds;
    Pen_.PenUp();
}

void TBmpSignReceiver::PutPoint(int X, int Y, int) {
    if (Points_.Count() == 0) {
        if (X == 0 && Y == 0) return;
        RaiseCommand(cmSignPenSync);
    }
    Points_.AddPoint(PackPoint(X, Y));
}

void TBmpSignReceiver::GrowBounds(int X, int Y) {
    if (X == 0 && Y == 0) return;
    const Size screen = Screen_.ScreenSize();
    const int sx = AreaToScreen(X, screen.Width);
    const int sy = AreaToScreen(Y, screen.Height);
    const int m = Pen_.PenWidth() + kMargin;
    Bounds_.Left = std::min(Bounds_.Left, sx - m);
    Bounds_.Right = std::max(Bounds_.Right, sx + m);
    Bounds_.Top = std::min(Bounds_.Top, sy - m);
    Bounds_.Bottom = std::max(Bounds_.Bottom, sy + m);
}

Rect TBmpSignReceiver::CroppedBounds() const {
    const Size screen = Screen_.ScreenSize();
    return {std::max(Bounds_.Left, 0), std::max(Bounds_.Top, 0), std::min(Bounds_.Right, screen.Width - 1),
            std::min(Bounds_.Bottom, screen.Height - 1)};
}

// The ink is redrawn on a bitmap that covers only the cropped picture, placed where the picture
// lies on the screen; it lives no longer than this call.
void TBmpSignReceiver::BuildPicture() {
    if (Points_.Count() == 0) return;
    for (int i = 0; i < Points_.Count(); ++i) {
        const TPenPoint p = TPenPoint::FromPacked(Points_.GetPoint(i));
        GrowBounds(p.X, p.Y);
    }
    const Rect crop = CroppedBounds();
    // Ink wholly off the screen leaves nothing to crop; a picture is never less than one pixel.
    const Size cropped{std::max(crop.Width(), 1), std::max(crop.Height(), 1)};
    std::unique_ptr<Canvas> work = Bitmaps_.CreateBitmap(cropped);
    work->SetBrushColour(BackColor);
    work->SetPenColour(BackColor);
    const std::array<Point, 4> corners{Point{0, 0}, Point{cropped.Width, 0}, Point{cropped.Width, cropped.Height},
                                       Point{0, cropped.Height}};
    work->FillPolygon(corners);
    // The offset is the crop's corner on the screen, because the pen still works out screen
    // positions from the stored points.
    Pen_.SetTargetCanvas(work.get(), {crop.Left, crop.Top});
    Pen_.PenUp();
    for (int i = 0; i < Points_.Count(); ++i) {
        const TPenPoint p = TPenPoint::FromPacked(Points_.GetPoint(i));
        Pen_.DrawPoint(p.X, p.Y);
    }
    Pen_.PenUp();
    // The pen must let go of the canvas here, since work is destroyed when this call returns.
    Pen_.SetTargetCanvas(nullptr);
    Points_.SetCount(0);

    // Zero would divide by zero below, so it becomes actual size. With 20, a crop 300 wide gives a
    // picture 150 wide.
    if (ShrinkScale == 0) ShrinkScale = 10;
    const int width = std::max(crop.Width() * 10 / ShrinkScale, 1);
    const int height = std::max(crop.Height() * 10 / ShrinkScale, 1);
    Picture_ = Bitmaps_.CreateBitmap({width, height});
    Picture_->CopyRect(Rect::FromSize(0, 0, width, height), *work, Rect::FromSize(0, 0, crop.Width(), crop.Height()));
    Bounds_ = kNoBounds;
}

bool TBmpSignReceiver::CopyToClipboard() {
    BuildPicture();
    if (!Picture_) return false;
    Clipboard_.SetPicture(*Picture_);
    return true;
}

} // namespace scribo
