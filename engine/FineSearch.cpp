/*
 * Gathers fine distances for the classes the coarse search proposed. Dictionary templates are
 * compared first, then the user entries when the range asks for them. Both pass through the same
 * matcher object, so one point count filter and one result list serve them.
 */
#include "engine/FineSearch.h"

#include <array>
#include <cstdlib>

#include "engine/CoarseSearch.h"

namespace glyphex {
namespace {

class TemplateMatcher {
public:
    TemplateMatcher(const PointRecord& input, ElasticMatcher& matcher, FineList& list)
        : input_(input), matcher_(matcher), list_(list) {}

    void operator()(const FineTemplateRef& t) {
        // Against 20 input points, a template of 30 is compared and one of 31 is skipped.
        if (t.pointCount == 0 || std::abs(t.pointCount - input_.count) > kMaxPointCountDifference) return;
        t.Decode(points_.data());
        list_.InsertBest(t.cls, matcher_.Distance(points_.data(), t.pointCount, input_.points.data(), input_.count));
    }

private:
    const PointRecord& input_;
    ElasticMatcher& matcher_;
    FineList& list_;
    // A byte count makes Decode write at most 254 points.
    std::array<FinePoint, 256> points_;
};

} // namespace

void FineSearch(const PointRecord& input, const DictionaryView& dict, const CoarseList& coarse, std::int32_t range,
                const FineEntries& user, ElasticMatcher& matcher, FineList& list) {
    list.Clear();
    if (input.count == 0) return;
    TemplateMatcher match(input, matcher, list);
    for (int i = 0; i < coarse.Size(); ++i) {
        // The matcher is passed by value, but its reference members still reach the caller's list.
        ForEachFineTemplateOfClass(dict.FineTemplates(), dict.FineIndex(coarse[i].cls), match);
    }
    if (!(range & GLYPHEX_RANGE_USER) || user.area.empty()) return;
    for (int i = 0; i < coarse.Size(); ++i) {
        std::size_t pos = 0;
        FineTemplateRef t;
        for (std::int32_t e = 0; e < user.count && ReadFineTemplate(user.area, pos, t); ++e) {
            if (t.cls == coarse[i].cls) match(t);
            pos += FineTemplateBytes(t.pointCount);
        }
    }
}

} // namespace glyphex
