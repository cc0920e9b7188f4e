/*
 * Picks a few sample writings to stand for a class, by farthest-point selection under the engine's
 * elastic distance. Each sample's segments are flattened to points once, then every newly chosen
 * template lowers the samples' distances to their nearest template, and the worst served sample is
 * the next candidate. It stops at the limit or once every sample is covered.
 */
#include "tools/dictgen/FineTemplateSelection.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/ElasticMatcher.h"

namespace scribo::dictgen {
namespace {

// The engine does not compare a template whose point count differs from the input's by more.
constexpr int kReachablePointDifference = 10;
// Larger than any threshold below it, so a sample out of reach counts as uncovered and is picked
// before those merely far away.
constexpr std::int32_t kUnreachable = std::numeric_limits<std::int32_t>::max();

// Each segment gives two points, so a reach of 10 points means five segments: six more or fewer
// cannot be compared.
std::vector<glyphex::FinePoint> Points(const glyphex::FineTemplate& t) {
    std::vector<glyphex::FinePoint> points;
    for (const auto& s : t.segments) {
        points.push_back({s.x0, s.y0});
        points.push_back({s.x1, s.y1});
    }
    return points;
}

std::int32_t Distance(glyphex::ElasticMatcher& matcher, const std::vector<glyphex::FinePoint>& t,
                      const std::vector<glyphex::FinePoint>& input) {
    if (std::abs(static_cast<int>(t.size()) - static_cast<int>(input.size())) > kReachablePointDifference)
        return kUnreachable;
    return matcher.Distance(t.data(), static_cast<int>(t.size()), input.data(), static_cast<int>(input.size()));
}

// The sum is 64-bit because two unreachable pairs alone would overflow 32 bits. On a tie the
// earlier sample wins.
std::size_t Medoid(glyphex::ElasticMatcher& matcher, const std::vector<std::vector<glyphex::FinePoint>>& points) {
    std::size_t best = 0;
    std::int64_t bestSum = std::numeric_limits<std::int64_t>::max();
    for (std::size_t t = 0; t < points.size(); ++t) {
        std::int64_t sum = 0;
        for (const auto& input : points) sum += Distance(matcher, points[t], input);
        if (sum < bestSum) best = t, bestSum = sum;
    }
    return best;
}

} // namespace

std::vector<glyphex::FineTemplate> SelectFineTemplates(const std::vector<glyphex::FineTemplate>& samples,
                                                       const FineSelectionOptions& options) {
    std::vector<glyphex::FineTemplate> chosen;
    if (samples.empty()) return chosen;
    std::vector<std::vector<glyphex::FinePoint>> points;
    for (const auto& s : samples) points.push_back(Points(s));
    glyphex::ElasticMatcher matcher;
    // nearest[v]: distance from sample v to the closest chosen template, as the engine measures it.
    std::vector<std::int32_t> nearest(samples.size(), kUnreachable);
    std::size_t next = options.startAtMedoid ? Medoid(matcher, points) : 0;
    while (true) {
        chosen.push_back(samples[next]);
        const auto& t = points[next];
        // Comparing with the newest template is enough, as nearest already holds the minimum over
        // the earlier ones.
        for (std::size_t v = 0; v < samples.size(); ++v) {
            nearest[v] = std::min(nearest[v], Distance(matcher, t, points[v]));
        }
        // Tested after adding, so a class with samples gets at least one template whatever the
        // limit.
        if (static_cast<int>(chosen.size()) >= options.limit) break;
        next = static_cast<std::size_t>(std::max_element(nearest.begin(), nearest.end()) - nearest.begin());
        // If the farthest sample is covered, all are. With distances 1000, 15000 and 24000 and a
        // threshold of 20000, the third becomes a template.
        if (nearest[next] <= options.covered) break;
    }
    return chosen;
}

} // namespace scribo::dictgen
