/*
 * Finds out whether another source writes a character in a different order or direction, and
 * builds that other writing. CompareStrokeOrder fits their strokes into our frame and MatchStrokes
 * pairs the strokes by the distance between points spaced evenly along them. The pairs come back
 * in their writing order, so our indexes read in sequence show any change of order.
 * CrossingSwapped is separate: it needs no second source and works from our strokes alone.
 */
#include "tools/dictdata/StrokeOrder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace scribo::dictdata {
namespace {

constexpr int kProfilePoints = 12;

struct Vec {
    double x = 0, y = 0;
};
using Profile = std::array<Vec, kProfilePoints>;

struct Frame {
    double left = 0, top = 0, width = 1, height = 1;
};

Frame FrameOf(const Strokes& strokes) {
    // The limits start inside out, so that the first points pull them into place.
    double left = kBoxSize, top = kBoxSize, right = 0, bottom = 0;
    for (const auto& s : strokes)
        for (const auto& p : s) {
            left = std::min<double>(left, p.X), right = std::max<double>(right, p.X);
            top = std::min<double>(top, p.Y), bottom = std::max<double>(bottom, p.Y);
        }
    // FitInto divides by the width and height, and a single upright stroke would have a width of
    // 0, so both are at least 1.
    return {left, top, std::max(1.0, right - left), std::max(1.0, bottom - top)};
}

// Their strokes moved and stretched so that their frame is ours.
Strokes FitInto(const Strokes& theirs, const Frame& from, const Frame& to) {
    // Each axis is scaled by itself, so proportions may change. From left 100 and width 200 to
    // left 50 and width 400, x = 200 becomes 50 + 100 * 2 = 250.
    Strokes out;
    for (const auto& s : theirs) {
        InkStroke fitted;
        for (const auto& p : s)
            fitted.push_back({static_cast<int>(std::lround(to.left + (p.X - from.left) * to.width / from.width)),
                              static_cast<int>(std::lround(to.top + (p.Y - from.top) * to.height / from.height))});
        out.push_back(std::move(fitted));
    }
    return out;
}

double Length(const InkStroke& s) {
    double length = 0;
    for (std::size_t i = 1; i < s.size(); ++i) length += std::hypot(s[i].X - s[i - 1].X, s[i].Y - s[i - 1].Y);
    return length;
}

// Points at equal steps along the stroke.
Profile ProfileOf(const InkStroke& s) {
    // The stroke must hold at least one point. Twelve points make eleven steps: a stroke 110 long
    // is sampled at 0, 10, 20 and so on up to 110.
    Profile profile;
    const double total = Length(s);
    std::size_t segment = 1;
    double before = 0; // length up to the start of the current segment
    for (int k = 0; k < kProfilePoints; ++k) {
        const double at = total * k / (kProfilePoints - 1);
        // The distance asked for only grows with k, so the segment never has to move back. The
        // size check holds it at the last segment when rounding puts the end slightly beyond the
        // summed length.
        while (segment + 1 < s.size() &&
               before + std::hypot(s[segment].X - s[segment - 1].X, s[segment].Y - s[segment - 1].Y) < at) {
            before += std::hypot(s[segment].X - s[segment - 1].X, s[segment].Y - s[segment - 1].Y);
            ++segment;
        }
        // A stroke of one point has no segment, so all its samples are that point.
        if (s.size() < 2) {
            profile[static_cast<std::size_t>(k)] = {double(s.front().X), double(s.front().Y)};
            continue;
        }
        const InkPoint a = s[segment - 1], b = s[segment];
        const double piece = std::hypot(b.X - a.X, b.Y - a.Y);
        // Two equal points in a row make a segment of length 0, which must not be divided by.
        const double t = piece > 0 ? std::clamp((at - before) / piece, 0.0, 1.0) : 0.0;
        profile[static_cast<std::size_t>(k)] = {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
    }
    return profile;
}

double MeanDistance(const Profile& a, const Profile& b, bool reversed) {
    double sum = 0;
    for (int k = 0; k < kProfilePoints; ++k) {
        const Vec p = a[static_cast<std::size_t>(k)];
        // Read backwards, sample 0 of one stroke is compared with sample 11 of the other.
        const Vec q = b[static_cast<std::size_t>(reversed ? kProfilePoints - 1 - k : k)];
        sum += std::hypot(p.x - q.x, p.y - q.y);
    }
    return sum / kProfilePoints;
}

struct Match {
    std::size_t ours = 0, theirs = 0;
    double cost = 0;
    bool reversed = false;
};

// One to one, cheapest pairs first: strokes that share shape and place find each other before
// any near miss can take one of them.
std::vector<Match> MatchStrokes(const Strokes& ours, const Strokes& theirs, const StrokeOrderOptions& o) {
    std::vector<Profile> a, b;
    for (const auto& s : ours) a.push_back(ProfileOf(s));
    for (const auto& s : theirs) b.push_back(ProfileOf(s));
    std::vector<Match> pairs;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) {
            const double forward = MeanDistance(a[i], b[j], false);
            const double backward = MeanDistance(a[i], b[j], true);
            // Only our stroke's length decides this. A shorter stroke takes the cheaper of the two
            // distances and is never marked as reversed.
            const bool directed = Length(ours[i]) >= o.minDirectedLength;
            // With the default margin of 60 and a forward distance of 100, a backward distance of
            // 30 counts as reversed (90 < 100), but one of 50 does not (110).
            const bool reversed = directed && backward + o.reversalMargin < forward;
            pairs.push_back({i, j, directed ? (reversed ? backward : forward) : std::min(forward, backward), reversed});
        }
    // The stable sort leaves equal costs in index order, so ties are settled the same way on every
    // run.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Match& x, const Match& y) { return x.cost < y.cost; });
    std::vector<bool> usedOurs(a.size()), usedTheirs(b.size());
    std::vector<Match> chosen;
    for (const Match& m : pairs) {
        if (m.cost > o.sameStroke || usedOurs[m.ours] || usedTheirs[m.theirs]) continue;
        usedOurs[m.ours] = usedTheirs[m.theirs] = true;
        chosen.push_back(m);
    }
    // SameOrderAndDirection and the rebuilding in CompareStrokeOrder both depend on this order. If
    // our indexes then read 0, 2, 1, the other source writes our third stroke before our second.
    std::sort(chosen.begin(), chosen.end(), [](const Match& x, const Match& y) { return x.theirs < y.theirs; });
    return chosen;
}

bool SameOrderAndDirection(const std::vector<Match>& matches) {
    for (std::size_t k = 0; k < matches.size(); ++k) {
        if (matches[k].reversed) return false;
        if (k > 0 && matches[k].ours < matches[k - 1].ours) return false;
    }
    return true;
}

// Only the two ends count, not the path between them. With 90 across, a rise of 29 is still
// horizontal and 30 is not.
bool IsHorizontal(const InkStroke& s) {
    return s.size() >= 2 && std::abs(s.back().X - s.front().X) > 3 * std::abs(s.back().Y - s.front().Y);
}
bool IsVertical(const InkStroke& s) {
    return s.size() >= 2 && std::abs(s.back().Y - s.front().Y) > 3 * std::abs(s.back().X - s.front().X);
}

// The vertical passes through the horizontal's inner part and the horizontal through the
// vertical's: a cross, not a corner or a T where one stroke starts on the other.
bool Cross(const InkStroke& horizontal, const InkStroke& vertical) {
    const auto [left, right] = std::minmax(horizontal.front().X, horizontal.back().X);
    const auto [top, bottom] = std::minmax(vertical.front().Y, vertical.back().Y);
    const int x = (vertical.front().X + vertical.back().X) / 2, y = (horizontal.front().Y + horizontal.back().Y) / 2;
    // An eighth at each end is ruled out: on a horizontal from 100 to 900 the vertical must pass
    // strictly between 200 and 800.
    const int insetX = (right - left) / 8, insetY = (bottom - top) / 8;
    return x > left + insetX && x < right - insetX && y > top + insetY && y < bottom - insetY;
}

} // namespace

std::optional<Strokes> CrossingSwapped(const Strokes& ours) {
    for (std::size_t i = 0; i + 1 < ours.size(); ++i) {
        const InkStroke& a = ours[i];
        const InkStroke& b = ours[i + 1];
        // Either one may be written first, but Cross takes the horizontal as its first argument.
        if ((IsHorizontal(a) && IsVertical(b) && Cross(a, b)) || (IsVertical(a) && IsHorizontal(b) && Cross(b, a))) {
            Strokes swapped = ours;
            std::swap(swapped[i], swapped[i + 1]);
            return swapped;
        }
    }
    return std::nullopt;
}

std::optional<OtherOrder> CompareStrokeOrder(const Strokes& ours, const Strokes& theirs, const StrokeOrderOptions& o) {
    // Without strokes FrameOf would have no points to measure.
    if (ours.empty() || theirs.empty()) return std::nullopt;
    const Frame frame = FrameOf(ours);
    const Strokes fitted = FitInto(theirs, FrameOf(theirs), frame);
    // The distances mean something only in a common frame, hence the fitted copy. With 5 strokes
    // against 4, two matches are too few (4 < 5) and three are enough.
    const std::vector<Match> matches = MatchStrokes(ours, fitted, o);
    // Half the strokes at least must be recognisably the same before their order means anything.
    if (matches.size() * 2 < std::max(ours.size(), theirs.size()) || SameOrderAndDirection(matches))
        return std::nullopt;
    OtherOrder other;
    // If even one stroke on either side has no partner, our shapes cannot make up the whole
    // character, and the fitted strokes are returned instead.
    other.fromOurShapes = ours.size() == theirs.size() && matches.size() == ours.size();
    if (!other.fromOurShapes) {
        other.strokes = fitted;
        return other;
    }
    // The matches run in their order, so appending our strokes one by one gives their sequence.
    // Each is a copy, so reversing it leaves ours unchanged.
    for (const Match& m : matches) {
        InkStroke s = ours[m.ours];
        if (m.reversed) std::reverse(s.begin(), s.end());
        other.strokes.push_back(std::move(s));
    }
    return other;
}

} // namespace scribo::dictdata
