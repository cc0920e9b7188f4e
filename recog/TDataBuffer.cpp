#include "recog/TDataBuffer.h"

#include <algorithm>
#include <bit>

namespace scribo {

// The point array is handed to the engine as it lies in memory.
static_assert(std::endian::native == std::endian::little, "the engine point array is little-endian");

namespace {

// A group of one stroke this small is a touch of the pen, not a character (Finish).
constexpr int kDotSize = 40;
constexpr int kDotSamples = 4;

// Within a character, a stroke whose box is smaller than a sixteenth of the character is a dot:
// the pen rested on one spot. The engine learns nothing from a stroke without extent, so it is
// handed out drawn out diagonally by a tenth of the character, as a dot reads in the templates.
// Both are shares of the character, never fixed units: a character 6 mm high spans about 60
// units of the writing area and one 25 mm high about 250, and a fixed size that suits the one
// would turn every short stroke of the other into a dot, or miss its dots.
constexpr int kDotShare = 16;
constexpr int kTailShare = 10;
// The least extent a character is taken to have when its dots are looked for: a lone dot handed
// out on its own is drawn out too.
constexpr int kMinCharacterSize = 40;

// Coordinates are kept well inside 16 bits: -1 is the engine's end-of-stroke and end-of-ink
// marker, and boxes and lengthened dots add to them.
int ClampCoordinate(int v) { return std::clamp(v, 0, TDataBuffer::kMaxCoordinate); }

} // namespace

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
    if (IsDot(pointCount)) DotSeen = true;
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

TInkBox TDataBuffer::CharacterInkBox(int Index) const {
    TInkBox box = TInkBox::Empty();
    if (Index < 0 || Index >= Characters.Count()) return box;
    const TCharRecord character = Characters.GetCharacter(Index);
    for (int s = character.FirstStroke; s <= character.LastStroke; ++s)
        if (Strokes.GetStroke(s).EndPoint > Strokes.GetStroke(s).FirstPoint) box = box.United(Strokes.GetStroke(s).Box);
    return box;
}

const std::int16_t* TDataBuffer::StrokeRangePoints(int First, int Last) {
    // A stroke still open (recognition while the pen is down) has no points to hand out yet.
    const auto closed = [](const TStrokeRecord& stroke) { return stroke.EndPoint > stroke.FirstPoint; };
    TInkBox all = TInkBox::Empty();
    for (int s = First; s <= Last; ++s)
        if (closed(Strokes.GetStroke(s))) all = all.United(Strokes.GetStroke(s).Box);
    const int size = std::max({all.Width(), all.Height(), kMinCharacterSize});
    const int tail = size / kTailShare;
    Output.SetCount(0);
    for (int s = First; s <= Last; ++s) {
        const TStrokeRecord stroke = Strokes.GetStroke(s);
        if (!closed(stroke)) continue;
        for (int i = stroke.FirstPoint; i < stroke.EndPoint; ++i) Output.AddPoint(Points.GetPoint(i));
        if (std::max(stroke.Box.Width(), stroke.Box.Height()) * kDotShare < size) {
            const TPenPoint last = TPenPoint::FromPacked(Points.GetPoint(stroke.EndPoint - 1));
            Output.AddPoint(TPenPoint{static_cast<std::int16_t>(ClampCoordinate(last.X + tail)),
                                      static_cast<std::int16_t>(ClampCoordinate(last.Y + tail))}
                                .Packed());
        }
        Output.AddPoint(kEndOfStroke.Packed());
    }
    Output.AddPoint(kEndOfCharacter.Packed());
    return Output.Words();
}

void TDataBuffer::Reset() {
    Started = false;
    InStroke = false;
}

} // namespace scribo
