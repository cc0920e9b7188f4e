#pragma once

#include "core/TBasicReceiver.h"
#include "ink/TPointBuffer.h"
#include "ink/render/TRGBSign.h"
#include "platform/BitmapFactory.h"
#include "platform/Colour.h"
#include "platform/PictureClipboard.h"
#include "platform/Screen.h"

#include <memory>

namespace scribo {

// Keeps the points of a signature and turns them into a picture: the ink redrawn on a plain
// background, cropped to the ink with a margin, and put on the clipboard. Only the points are
// kept while signing; pixels exist only for the picture.
class TBmpSignReceiver : public TBasicReceiver {
public:
    // Pixels of background kept around the ink, besides the pen width.
    static constexpr int kMargin = 20;

    // All three must outlive the receiver.
    TBmpSignReceiver(const platform::Screen& screen, platform::BitmapFactory& bitmaps,
                     platform::PictureClipboard& clipboard);

    void Reset() override;
    // Stores every point but leading pen-ups; the first ink point raises cmSignPenSync so the
    // picture pen can be matched to the visible one. State is not looked at.
    void PutPoint(int X, int Y, int State) override;
    void PutCommand(int) override {}

    // Builds the picture from the stored points (when there are any) and puts the last picture
    // built on the clipboard. False when no picture was ever built, so nothing could be offered.
    bool CopyToClipboard();
    void BuildPicture();

    TRGBSign& Pen() { return Pen_; }
    const TPointBuffer& Points() const { return Points_; }
    // The last picture built; null before the first.
    const platform::Canvas* Picture() const { return Picture_.get(); }

    platform::Colour BackColor = platform::kWhite;
    // The picture is the cropped size x 10 / ShrinkScale: 10 actual size, 20 half, 5 double.
    int ShrinkScale = 10;

private:
    void GrowBounds(int X, int Y);
    platform::Rect CroppedBounds() const;

    const platform::Screen& Screen_;
    platform::BitmapFactory& Bitmaps_;
    platform::PictureClipboard& Clipboard_;
    TPointBuffer Points_;
    std::unique_ptr<platform::Canvas> Picture_;
    TRGBSign Pen_;
    // Screen pixels; Right and Bottom count like the rest of a rectangle's edges.
    platform::Rect Bounds_;
};

} // namespace scribo
