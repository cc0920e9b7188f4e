#pragma once

#include "ink/TCharacterBuffer.h"
#include "ink/TInkBox.h"
#include "recog/TCutMethod.h"
#include "recog/TReadingJudge.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace scribo {

class TStrokeBuffer;

// The last step of the chain, where the box rules are unsure. The rules compare a gap with the
// width of the boxes beside it, so once two close neighbours merge, the wider box swallows the
// next gap too and a whole line can end as one piece; and the parts of a wide character that
// stand apart can end as two. This step looks at the ink itself: the character size of the line
// (the upper quartile of the heights of the runs of strokes that stand apart on the x axis), and the gaps between
// such runs in writing order. A gap wide against that size always cuts, a narrow one never does,
// and in between the recogniser decides: two runs become one character when they read more
// surely together than the weaker of them alone, and never wider than a character can be. Pieces
// the rules left apart are joined the same way. Does nothing without a judge.
class TGuidedCut : public TCutMethod {
public:
    void Cut(TCharacterBuffer& Buffer) override;
    void SetJudge(TReadingJudge* Judge, const TStrokeBuffer* Strokes);

    // Shares of the line's character size.
    double SureGap = 0.55;   // a gap at least this wide separates characters
    double NarrowGap = 0.12; // a gap narrower than this does not
    double MaxWidth = 1.6;   // no character is wider than this
    double WidePiece = 1.35; // a piece wider than this is looked into
    // How many times surer the joined reading must be than the weaker of the two apart.
    double JoinMargin = 1.0;
    int OverwideChoices = 1; // boundaries of an over-wide run put to the recogniser
    // The line read as a whole (PathCut, the default): every way of joining the runs into
    // characters is weighed, and the one that reads best along the whole line wins. The costs are
    // in the units of the recogniser's distance times a character's width in sizes (about 400 to
    // 1,000 for a character read well); they were tuned on free lines of the development set.
    bool WholeLine = true;
    double CharacterCost = 250;   // for every character of a way: parts of one read well apart too
    double ThinCost = 3000;       // per size a character is narrower than ThinWidth
    double ThinWidth = 0.45;      // single strokes read surely, so a lone one is suspect; a digit 1 is as thin
    double Overlap = 0.1;         // a boundary whose sides overlap by up to this many sizes may cut
    double OverlapCost = 1000;    // per size of overlap at such a cut
    double WidestCharacter = 2.0; // the size is that of the runs, a bit under the characters'
    // A thin run the recogniser reads as a digit or a letter at no more than this distance is no
    // lone stroke: 1, l and I are thin by nature. Only a range with digits or letters reads so.
    double LatinDistance = 1000;
    // A run at least this many sizes high that reads as a mark written small costs a character
    // more: the reading is wrong, whatever its distance.
    double TallMark = 0.5;

    // Takes the thresholds of Other.
    void Tune(const TGuidedCut& Other) {
        SureGap = Other.SureGap, NarrowGap = Other.NarrowGap, MaxWidth = Other.MaxWidth;
        WidePiece = Other.WidePiece, JoinMargin = Other.JoinMargin, OverwideChoices = Other.OverwideChoices;
        WholeLine = Other.WholeLine, CharacterCost = Other.CharacterCost, ThinCost = Other.ThinCost;
        ThinWidth = Other.ThinWidth, Overlap = Other.Overlap, OverlapCost = Other.OverlapCost;
        WidestCharacter = Other.WidestCharacter, LatinDistance = Other.LatinDistance;
        TallMark = Other.TallMark;
    }

    int Questions() const { return questions_; } // asked during the last Cut, for the benchmark

private:
    struct Run {
        int First = 0, Last = 0;
        int Overlap = 0; // how far the ink before it reaches over its own (a cut there costs)
    };
    TInkBox InkBox(int First, int Last) const;
    const TReading& Reading(int First, int Last);
    std::int64_t Confidence(int First, int Last) { return Reading(First, Last).Confidence; }
    // Runs of strokes First..Last separated by a positive gap on the x axis, in writing order.
    std::vector<Run> ApartRuns(int First, int Last, int allowance = 0) const;
    int LineSize(int strokeCount) const;
    // A run wider than any character (neighbours that overlap on the x axis, as slanted or
    // crowded writing makes them) is cut at one of the few stroke boundaries where its strokes
    // overlap least, the one whose two sides read most surely, until every part fits.
    void CutOverwide(const Run& run, int size, std::vector<Run>& out);
    // A run wider than any character offers the path its least overlapping stroke boundaries.
    void SplitOverwide(const Run& run, int size, std::vector<Run>& out) const;
    // Joins consecutive runs where the gap and the recogniser say so.
    std::vector<Run> RuleCut(const std::vector<TCharRecord>& ruled, int size);
    // Reads the line as a whole: the way of joining consecutive runs into characters that costs
    // least, where a character costs by how well it reads and how it is shaped.
    std::vector<Run> PathCut(const std::vector<Run>& runs, int size);
    double CharacterCostOf(const Run& r, int size);
    // Joins consecutive runs where the gap and the recogniser say so.
    std::vector<Run> Join(const std::vector<Run>& runs, int size, bool askAboutWideGaps);

    TReadingJudge* judge_ = nullptr;
    const TStrokeBuffer* strokes_ = nullptr;
    std::map<std::pair<int, int>, TReading> asked_;
    int questions_ = 0;
};

} // namespace scribo
