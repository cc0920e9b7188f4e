#include "recog/TGuidedCut.h"

#include "ink/TCharacterBuffer.h"
#include "ink/TStrokeBuffer.h"

#include <algorithm>
#include <limits>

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

const TReading& TGuidedCut::Reading(int First, int Last) {
    const auto key = std::make_pair(First, Last);
    const auto known = asked_.find(key);
    if (known != asked_.end()) return known->second;
    ++questions_;
    return asked_[key] = judge_->Read(First, Last);
}

std::vector<TGuidedCut::Run> TGuidedCut::ApartRuns(int First, int Last, int allowance) const {
    // A boundary after stroke k separates when everything written up to k lies left of
    // everything written after it.
    std::vector<int> leftOfRest(static_cast<std::size_t>(Last - First + 2), 32767);
    for (int s = Last; s >= First; --s)
        leftOfRest[static_cast<std::size_t>(s - First)] =
            std::min<int>(leftOfRest[static_cast<std::size_t>(s - First + 1)], strokes_->GetStroke(s).Box.Left);
    std::vector<Run> runs;
    int right = -32768, start = First, overlap = 0;
    for (int s = First; s <= Last; ++s) {
        right = std::max<int>(right, strokes_->GetStroke(s).Box.Right);
        const int gap = s == Last ? 1 : leftOfRest[static_cast<std::size_t>(s - First + 1)] - right;
        if (gap > -allowance) {
            runs.push_back({start, s, overlap});
            start = s + 1;
            overlap = std::max(0, -gap);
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
    CutOverwide({run.First, best, run.Overlap}, size, out);
    CutOverwide({best + 1, run.Last, std::max(0, InkBox(run.First, best).Right - InkBox(best + 1, run.Last).Left)},
                size, out);
}

void TGuidedCut::SplitOverwide(const Run& run, int size, std::vector<Run>& out) const {
    if (run.Last == run.First || InkBox(run.First, run.Last).Width() <= WidestCharacter * size) {
        out.push_back(run);
        return;
    }
    // The few stroke boundaries where the two sides overlap least become places the path may cut.
    std::vector<std::pair<int, int>> boundaries; // overlap and the stroke before it
    for (int k = run.First; k < run.Last; ++k)
        boundaries.emplace_back(std::max(0, InkBox(run.First, k).Right - InkBox(k + 1, run.Last).Left), k);
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.resize(std::min<std::size_t>(boundaries.size(), static_cast<std::size_t>(std::max(1, OverwideChoices))));
    std::sort(boundaries.begin(), boundaries.end(), [](auto a, auto b) { return a.second < b.second; });
    int start = run.First, overlap = run.Overlap;
    for (const auto& [o, k] : boundaries) {
        out.push_back({start, k, overlap});
        start = k + 1, overlap = o;
    }
    out.push_back({start, run.Last, overlap});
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

double TGuidedCut::CharacterCostOf(const Run& r, int size) {
    const TReading& reading = Reading(r.First, r.Last);
    // The engine's score is an inverse distance; its inverse, weighted by the width the reading
    // covers, makes ways of different numbers of characters comparable along the same line.
    const double distance = reading.Confidence > 0 ? 1e9 / static_cast<double>(reading.Confidence) : 1e3;
    const double width = InkBox(r.First, r.Last).Width() / static_cast<double>(size);
    const bool thinByNature = reading.Latin && distance <= LatinDistance;
    const bool tallMark = reading.SmallMark && InkBox(r.First, r.Last).Height() >= TallMark * size;
    return distance * width + CharacterCost + (thinByNature ? 0.0 : ThinCost * std::max(0.0, ThinWidth - width)) +
           OverlapCost * r.Overlap / static_cast<double>(size) + (tallMark ? CharacterCost : 0.0);
}

std::vector<TGuidedCut::Run> TGuidedCut::PathCut(const std::vector<Run>& runs, int size) {
    // best[j]: the cheapest way to read the first j runs; from[j]: where its last character starts.
    const std::size_t n = runs.size();
    std::vector<double> best(n + 1, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> from(n + 1, 0);
    best[0] = 0;
    for (std::size_t j = 1; j <= n; ++j) {
        for (std::size_t i = j; i-- > 0;) {
            const Run character{runs[i].First, runs[j - 1].Last, runs[i].Overlap};
            if (i < j - 1) {
                const int gap =
                    InkBox(runs[i + 1].First, character.Last).Left - InkBox(character.First, runs[i].Last).Right;
                if (InkBox(character.First, character.Last).Width() > WidestCharacter * size || gap >= SureGap * size)
                    break;
            }
            const double cost = best[i] + CharacterCostOf(character, size);
            if (cost < best[j]) best[j] = cost, from[j] = i;
        }
    }
    std::vector<Run> out;
    for (std::size_t j = n; j > 0; j = from[j]) out.push_back({runs[from[j]].First, runs[j - 1].Last});
    std::reverse(out.begin(), out.end());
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

    std::vector<Run> cut;
    if (WholeLine) {
        std::vector<Run> runs;
        const int allowance = static_cast<int>(Overlap * size);
        for (const Run& r : ApartRuns(0, ruled.back().LastStroke, allowance)) SplitOverwide(r, size, runs);
        cut = PathCut(runs, size);
    } else {
        cut = RuleCut(ruled, size);
    }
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

std::vector<TGuidedCut::Run> TGuidedCut::RuleCut(const std::vector<TCharRecord>& ruled, int size) {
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
    return Join(pieces, size, false);
}
} // namespace scribo
