#pragma once

#include "ink/TCharacterBuffer.h"
#include "ink/TInkBox.h"
#include "ink/TPointBuffer.h"
#include "ink/TStrokeBuffer.h"
#include "recog/TCutAgent.h"

#include <cstdint>

namespace scribo {

// Collects one group of writing (everything between two recognitions) from the stream of pen
// points, one character record per stroke, cuts it into characters when writing pauses and hands
// out each character as the point array the engine reads: int16 (X, Y) pairs, (-1, 0) after every
// stroke, (-1, -1) at the end.
//
// Points are in writing-area units (0..1024 across the area), whatever the size of the screen.
class TDataBuffer {
public:
    // Coordinates are clamped to 0 .. this at the door.
    static constexpr int kMaxCoordinate = 16383;

    // One pen sample; (0, 0) is pen-up. A group may hold any number of points and strokes.
    void PutPoint(int X, int Y);
    // Closes the group and cuts it into characters. False when the whole group was one short
    // stroke (a dot): nothing to recognise.
    bool Finish();
    int CharacterCount() const { return Characters.Count(); }
    // The engine point array of character Index, valid until the next call; null past the end.
    const std::int16_t* CharacterPoints(int Index);
    // The box of character Index's ink as written; empty past the end.
    TInkBox CharacterInkBox(int Index) const;
    // The engine point array of strokes First..Last as one character, valid until the next call.
    const std::int16_t* StrokeRangePoints(int First, int Last);
    // Forgets the group; the buffers are emptied by the next point.
    void Reset();

    bool SingleChar() const { return CutAgent.SingleChar; }
    void SetSingleChar(bool on) { CutAgent.SingleChar = on; }
    // Lets the cut ask the recogniser where the box rules are unsure (null: the rules alone).
    void SetReadingJudge(TReadingJudge* Judge) { CutAgent.SetReadingJudge(Judge, &Strokes); }
    bool GuidedCut() const { return CutAgent.GuidedCut().Enabled; }
    void SetGuidedCut(bool on) { CutAgent.GuidedCut().Enabled = on; }
    int GuidedQuestions() const { return CutAgent.GuidedCut().Questions(); }
    // Takes the guided step's thresholds from Tuning (for measurements).
    void TuneGuidedCut(const TGuidedCut& Tuning) { CutAgent.GuidedCut().Tune(Tuning); }

    // Read access for the ink overlay and the handwriting receiver.
    const TPointBuffer& PointBuffer() const { return Points; }
    const TStrokeBuffer& StrokeBuffer() const { return Strokes; }
    const TCharacterBuffer& CharacterBuffer() const { return Characters; }

private:
    void BeginStroke();
    void EndStroke();
    bool IsDot(int pointCount) const;

    bool InStroke = false;
    TPointBuffer Output;
    TPointBuffer Points;
    TStrokeBuffer Strokes;
    TCharacterBuffer Characters;
    TInkBox StrokeBox;
    bool Started = false;
    TCutAgent CutAgent;
    bool DotSeen = false;
};

} // namespace scribo
