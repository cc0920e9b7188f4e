#include "recog/TDataBuffer.h"

#include <algorithm>
#include <bit>

namespace scribo {

// The point array is handed to the engine as it lies in memory.
static_assert(std::endian::native == std::endian::little, "the engine point array is little-endian");

namespace {

constexpr int kDotSize = 40;    // a stroke inside a box this small is a dot
constexpr int kDotSamples = 4;  // and so is one of fewer samples

// Coordinates are kept well inside 16 bits: -1 is the engine's end-of-stroke and end-of-ink
// marker, and boxes and lengthened dots add to them.
int ClampCoordinate(int v) { return std::clamp(v, 0, TDataBuffer::kMaxCoordinate); }

} // namespace

TDataBuffer::TDataBuffer(int screenWidth) : screenWidth_(screenWidth) {}

void TDataBuffer::PutPoint(int X, int Y) {
    if (!Started) {
        Points.SetCount(0);
        Strokes.SetCount(0);
        Characters.SetCount(0);
        Output.SetCount(0);
        Started = true;
        // A stroke left open by the previous group has lost its records with them.
        InStroke = false;
    }
    if (X != 0 || Y != 0) {
        if (!InStroke) {
            BeginStroke();
        }
        InStroke = true;
        X = ClampCoordinate(X);
        Y = ClampCoordinate(Y);
        Points.AddPoint(PackPoint(X, Y));
        StrokeBox.Include(X, Y);
    } else if (InStroke) {
        InStroke = false;
        EndStroke();
    }
}

// Every stroke starts as a character of its own; segmentation merges them later.
void TDataBuffer::BeginStroke() {
    const int strokeIndex = Strokes.Count();
    Characters.AddCharacter({strokeIndex, strokeIndex, TInkBox::Empty()});
    StrokeBox = TInkBox::Empty();
    Strokes.AddStroke({Points.Count(), 0, TInkBox::Empty()});
}

void TDataBuffer::EndStroke() {
    const int last = Strokes.Count() - 1;
    TStrokeRecord stroke = Strokes.GetStroke(last);
    const int pointCount = Points.Count() - stroke.FirstPoint;
    if (pointCount == 1) {
        // A tap is no ink. Its point goes too: left behind it would become the first point of the
        // next stroke in the engine's array.
        Strokes.Delete(last);
        Characters.Delete(Characters.Count() - 1);
        Points.SetCount(Points.Count() - 1);
        return;
    }
    if (IsDot(pointCount)) {
        DotSeen = true;
        LengthenDot();
    }
    stroke.EndPoint = Points.Count();
    stroke.Box = StrokeBox;
    Strokes.PutStroke(last, stroke);
    const int lastCharacter = Characters.Count() - 1;
    TCharRecord character = Characters.GetCharacter(lastCharacter);
    character.Box = StrokeBox;
    Characters.PutCharacter(lastCharacter, character);
    Points.AddPoint(kEndOfStroke.Packed());
}

bool TDataBuffer::IsDot(int pointCount) const {
    return pointCount < kDotSamples || (StrokeBox.Width() < kDotSize && StrokeBox.Height() < kDotSize);
}

// A dot gives the engine too little to go on; drawn out diagonally it reads as a short stroke.
void TDataBuffer::LengthenDot() {
    const TPenPoint last = TPenPoint::FromPacked(Points.GetPoint(Points.Count() - 1));
    const int step = screenWidth_ / 25;
    const TPenPoint tail{static_cast<std::int16_t>(ClampCoordinate(last.X + step)),
                         static_cast<std::int16_t>(ClampCoordinate(last.Y + step))};
    Points.AddPoint(tail.Packed());
    StrokeBox.Include(tail.X, tail.Y);
}

bool TDataBuffer::Finish() {
    Started = false;
    bool result = true;
    if (Characters.Count() == 1 && DotSeen) {
        Characters.Clear();
        result = false;
    }
    DotSeen = false;
    if (Characters.Count() > 1) {
        CutAgent.Cut(Characters);
    }
    return result;
}

const std::int16_t* TDataBuffer::CharacterPoints(int Index) {
    if (Index > Characters.Count() - 1) {
        return nullptr;
    }
    const TCharRecord character = Characters.GetCharacter(Index);
    return StrokeRangePoints(character.FirstStroke, character.LastStroke);
}

const std::int16_t* TDataBuffer::StrokeRangePoints(int First, int Last) {
    const int first = Strokes.GetStroke(First).FirstPoint;
    const int end = Strokes.GetStroke(Last).EndPoint;
    Output.SetCount(0);
    for (int i = first; i <= end; ++i) {
        Output.AddPoint(Points.GetPoint(i));
    }
    Output.AddPoint(kEndOfCharacter.Packed());
    return Output.Words();
}

void TDataBuffer::Reset() {
    Started = false;
    InStroke = false;
}

} // namespace scribo
