#pragma once

#include "ink/TInkBox.h"
#include "recog/TCutMethod.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace scribo {

class TReadingJudge;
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

    // Takes the thresholds of Other.
    void Tune(const TGuidedCut& Other) {
        SureGap = Other.SureGap, NarrowGap = Other.NarrowGap, MaxWidth = Other.MaxWidth;
        WidePiece = Other.WidePiece, JoinMargin = Other.JoinMargin, OverwideChoices = Other.OverwideChoices;
    }

    int Questions() const { return questions_; } // asked during the last Cut, for the benchmark

private:
    struct Run {
        int First = 0, Last = 0;
    };
    TInkBox InkBox(int First, int Last) const;
    std::int64_t Confidence(int First, int Last);
    // Runs of strokes First..Last separated by a positive gap on the x axis, in writing order.
    std::vector<Run> ApartRuns(int First, int Last) const;
    int LineSize(int strokeCount) const;
    // A run wider than any character (neighbours that overlap on the x axis, as slanted or
    // crowded writing makes them) is cut at one of the few stroke boundaries where its strokes
    // overlap least, the one whose two sides read most surely, until every part fits.
    void CutOverwide(const Run& run, int size, std::vector<Run>& out);
    // Joins consecutive runs where the gap and the recogniser say so.
    std::vector<Run> Join(const std::vector<Run>& runs, int size, bool askAboutWideGaps);

    TReadingJudge* judge_ = nullptr;
    const TStrokeBuffer* strokes_ = nullptr;
    std::map<std::pair<int, int>, std::int64_t> asked_;
    int questions_ = 0;
};

} // namespace scribo
