#include "engine/CoarseSearch.h"

#include <array>

#include "engine/ByteIo.h"

namespace glyphex {
namespace {

struct Seed {
    std::uint16_t cls;
    std::int32_t distance;
};

// Fixed head of the list for the simplified-Chinese range: these classes are always proposed
// unless enough templates come closer.
constexpr std::array<Seed, 8> kSeeds = {{
    {7232, 6000}, {7233, 6003}, {7234, 6006}, {7235, 6009},
    {7231, 6012}, {7230, 6015}, {7229, 6018}, {7225, 6021},
}};

void SearchTemplates(const std::int16_t* shifted, int length, const std::uint8_t* first, std::int32_t count,
                     CoarseList& list) {
    const std::size_t stride = static_cast<std::size_t>(length) + 3;
    for (std::int32_t t = 0; t < count; ++t) {
        const std::uint8_t* tmpl = first + t * stride;
        list.Insert(LoadU16(tmpl), CoarseDistance(shifted, tmpl + 3, length));
    }
}

} // namespace

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
__attribute__((target_clones("avx2", "default")))
#endif
std::int32_t CoarseDistance(const std::int16_t* shifted, const std::uint8_t* vector, int length) {
    std::int32_t sum = 0;
    for (int j = 0; j < length; ++j) {
        const std::int32_t d = shifted[j] - vector[j];
        sum += d * d;
    }
    return sum;
}

void ShiftProjected(const std::vector<std::int32_t>& projected, std::vector<std::int16_t>& shifted) {
    shifted.resize(projected.size());
    for (std::size_t j = 0; j < projected.size(); ++j) shifted[j] = static_cast<std::int16_t>(projected[j] + 128);
}

void CoarseSearch(const std::vector<std::int16_t>& shifted, const DictionaryView& dict, std::int32_t range,
                  const CoarseEntries& user, CoarseList& list) {
    list.Clear();
    if (range & kSeedRangeBit) {
        for (const Seed& s : kSeeds) list.Insert(s.cls, s.distance);
    }
    const int length = static_cast<int>(shifted.size());

    for (int g = 0; g < kGroupCount; ++g) {
        if (!(range & kGroupRangeBits[g])) continue;
        const CoarseGroup group = dict.Group(g);
        SearchTemplates(shifted.data(), length, group.first, group.count, list);
    }
    if ((range & kUserRangeBit) && user.first != nullptr) {
        SearchTemplates(shifted.data(), length, user.first, user.count, list);
    }
}

} // namespace glyphex
