#include "recog/TGuidedCut.h"

#include "ink/TCharacterBuffer.h"
#include "ink/TStrokeBuffer.h"
#include "recog/TReadingJudge.h"

#include <algorithm>

namespace scribo {

void TGuidedCut::SetJudge(TReadingJudge* Judge, const TStrokeBuffer* Strokes) {
    judge_ = Judge;
    strokes_ = Strokes;
}

TInkBox TGuidedCut::InkBox(int First, int Last) const {
    TInkBox box;
    for (int s = First; s <= Last; ++s) box = box.United(strokes_->GetStroke(s).Box);
    return box;
}

std::int64_t TGuidedCut::Confidence(int First, int Last) {
    const auto key = std::make_pair(First, Last);
    const auto known = asked_.find(key);
    if (known != asked_.end()) return known->second;
    ++questions_;
    return asked_[key] = judge_->Confidence(First, Last);
}

std::vector<TGuidedCut::Run> TGuidedCut::ApartRuns(int First, int Last) const {
    // A boundary after stroke k separates when everything written up to k lies left of
    // everything written after it.
    std::vector<int> leftOfRest(static_cast<std::size_t>(Last - First + 2), 32767);
    for (int s = Last; s >= First; --s)
        leftOfRest[static_cast<std::size_t>(s - First)] =
            std::min<int>(leftOfRest[static_cast<std::size_t>(s - First + 1)], strokes_->GetStroke(s).Box.Left);
    std::vector<Run> runs;
    int right = -32768, start = First;
    for (int s = First; s <= Last; ++s) {
        right = std::max<int>(right, strokes_->GetStroke(s).Box.Right);
        if (s == Last || leftOfRest[static_cast<std::size_t>(s - First + 1)] > right) {
            runs.push_back({start, s});
            start = s + 1;
        }
    }
    return runs;
}

void TGuidedCut::CutOverwide(const Run& run, int size, std::vector<Run>& out) {
    if (run.Last == run.First || InkBox(run.First, run.Last).Width() <= MaxWidth * size) {
        out.push_back(run);
        return;
    }
    std::vector<std::pair<int, int>> boundaries; // overlap (negative gap) and stroke before it
    for (int k = run.First; k < run.Last; ++k)
        boundaries.emplace_back(InkBox(run.First, k).Right - InkBox(k + 1, run.Last).Left, k);
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.resize(std::min<std::size_t>(boundaries.size(), static_cast<std::size_t>(std::max(1, OverwideChoices))));
    int best = boundaries.front().second;
    std::int64_t bestReading = -1;
    for (const auto& [overlap, k] : boundaries) {
        const std::int64_t reading = std::min(Confidence(run.First, k), Confidence(k + 1, run.Last));
        if (reading > bestReading) best = k, bestReading = reading;
    }
    CutOverwide({run.First, best}, size, out);
    CutOverwide({best + 1, run.Last}, size, out);
}

int TGuidedCut::LineSize(int strokeCount) const {
    std::vector<int> heights;
    for (const Run& r : ApartRuns(0, strokeCount - 1)) heights.push_back(InkBox(r.First, r.Last).Height());
    // The upper quartile: parts of characters (a radical standing apart, a dot) are shorter than
    // the characters, never taller.
    const std::size_t at = heights.size() * 3 / 4;
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(at), heights.end());
    return std::max(1, heights[at]);
}

std::vector<TGuidedCut::Run> TGuidedCut::Join(const std::vector<Run>& runs, int size, bool askAboutWideGaps) {
    std::vector<Run> out;
    for (const Run& r : runs) {
        if (out.empty()) {
            out.push_back(r);
            continue;
        }
        const Run left = out.back();
        const TInkBox a = InkBox(left.First, left.Last), b = InkBox(r.First, r.Last);
        const int gap = b.Left - a.Right;
        const bool fits = a.United(b).Width() <= MaxWidth * size;
        bool join = false;
        if (fits && gap < NarrowGap * size) {
            join = true;
        } else if (fits && (gap < SureGap * size || askAboutWideGaps) && left.First == left.Last && r.First == r.Last) {
            // Two lone strokes: the recogniser reads a single straight stroke more surely than
            // anything of several (丨 beside 丨 reads surer apart than as the start of 川), and a
            // character of one stroke seldom stands beside another; they join, and what follows
            // is asked about against the pair.
            join = true;
        } else if (fits && (gap < SureGap * size || askAboutWideGaps)) {
            const std::int64_t apart = std::min(Confidence(left.First, left.Last), Confidence(r.First, r.Last));
            join = static_cast<double>(Confidence(left.First, r.Last)) > JoinMargin * static_cast<double>(apart);
        }
        if (join) {
            out.back().Last = r.Last;
        } else {
            out.push_back(r);
        }
    }
    return out;
}

void TGuidedCut::Cut(TCharacterBuffer& Buffer) {
    questions_ = 0;
    asked_.clear();
    if (!Enabled || judge_ == nullptr || strokes_ == nullptr || Buffer.Count() == 0) {
        return;
    }
    std::vector<TCharRecord> ruled;
    for (int i = 0; i < Buffer.Count(); ++i) ruled.push_back(Buffer.GetCharacter(i));
    const int size = LineSize(ruled.back().LastStroke + 1);

    // Pieces too wide for one character are cut again from their runs.
    std::vector<Run> pieces;
    for (const TCharRecord& c : ruled) {
        const TInkBox box = InkBox(c.FirstStroke, c.LastStroke);
        if (c.LastStroke > c.FirstStroke && box.Width() > WidePiece * size) {
            for (const Run& r : Join(ApartRuns(c.FirstStroke, c.LastStroke), size, false)) CutOverwide(r, size, pieces);
        } else {
            pieces.push_back({c.FirstStroke, c.LastStroke});
        }
    }
    // Neighbours close enough to be one character, whichever step left them apart.
    const std::vector<Run> cut = Join(pieces, size, false);

    Buffer.SetCount(0);
    for (const Run& p : cut) {
        // Pieces the rules made keep their records; new ones get the box of their ink.
        const auto same = std::find_if(ruled.begin(), ruled.end(), [&](const TCharRecord& c) {
            return c.FirstStroke == p.First && c.LastStroke == p.Last;
        });
        Buffer.AddCharacter(same != ruled.end()
                                ? *same
                                : TCharRecord{static_cast<std::int16_t>(p.First), static_cast<std::int16_t>(p.Last),
                                              InkBox(p.First, p.Last)});
    }
}

} // namespace scribo
