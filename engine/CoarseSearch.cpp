#include "engine/CoarseSearch.h"

#include <array>

#include "engine/ByteIo.h"

// The coarse search is the hot loop of recognition. On x86-64 it has an AVX2 path, chosen at run
// time when the processor has it; both paths give the same sums.
#if defined(__GNUC__) && defined(__x86_64__)
#define GLYPHEX_HAVE_AVX2 1
#include <immintrin.h>
#else
#define GLYPHEX_HAVE_AVX2 0
#endif

namespace glyphex {
namespace {

struct Seed {
    std::uint16_t cls;
    std::int32_t distance;
};

// Fixed head of the list for the simplified-Chinese range: these classes are always proposed
// unless enough templates come closer.
constexpr std::array<Seed, 8> kSeeds = {{
    {7232, 6000},
    {7233, 6003},
    {7234, 6006},
    {7235, 6009},
    {7231, 6012},
    {7230, 6015},
    {7229, 6018},
    {7225, 6021},
}};

// Squared differences of n components; written so that the compiler turns it into
// multiply-add instructions on 16-bit lanes.
inline std::int32_t SumOfSquares(const std::int16_t* shifted, const std::uint8_t* vector, int n) {
    std::int32_t sum = 0;
    for (int j = 0; j < n; ++j) {
        const auto d = static_cast<std::int16_t>(shifted[j] - vector[j]);
        sum += d * d;
    }
    return sum;
}

constexpr int kCheckEvery = 64;

// The distance, or a partial sum that already reaches `bound`: such a template could not enter
// the list anyway, so stopping early changes no result.
inline std::int32_t BoundedDistance(const std::int16_t* shifted, const std::uint8_t* vector, int length,
                                    std::int32_t bound) {
    std::int32_t sum = 0;
    int j = 0;
    for (; j + kCheckEvery <= length; j += kCheckEvery) {
        sum += SumOfSquares(shifted + j, vector + j, kCheckEvery);
        if (sum >= bound) return sum;
    }
    return sum + SumOfSquares(shifted + j, vector + j, length - j);
}

void SearchTemplatesPlain(const std::int16_t* shifted, int length, const std::uint8_t* first, std::int32_t count,
                          CoarseList& list) {
    const std::size_t stride = static_cast<std::size_t>(length) + 3;
    for (std::int32_t t = 0; t < count; ++t) {
        const std::uint8_t* tmpl = first + t * stride;
        list.Insert(LoadU16(tmpl), BoundedDistance(shifted, tmpl + 3, length, list.Bound()));
    }
}

#if GLYPHEX_HAVE_AVX2
__attribute__((target("avx2"))) inline std::int32_t HorizontalSum(__m256i v) {
    __m128i x = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, 0x4E));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, 0xB1));
    return _mm_cvtsi128_si32(x);
}

// Sixteen components at a time: widen the template bytes, subtract, multiply-add pairs into
// eight 32-bit lanes, and reduce the lanes only where the sum is looked at.
__attribute__((target("avx2"))) void SearchTemplatesAvx2(const std::int16_t* shifted, int length,
                                                         const std::uint8_t* first, std::int32_t count,
                                                         CoarseList& list) {
    const std::size_t stride = static_cast<std::size_t>(length) + 3;
    const int vectorEnd = length / 16 * 16;
    for (std::int32_t t = 0; t < count; ++t) {
        const std::uint8_t* tmpl = first + t * stride;
        const std::uint8_t* v = tmpl + 3;
        const std::int32_t bound = list.Bound();
        __m256i acc = _mm256_setzero_si256();
        std::int32_t sum = 0;
        bool rejected = false;
        for (int j = 0; j < vectorEnd; j += 16) {
            const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + j)));
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shifted + j));
            const __m256i d = _mm256_sub_epi16(a, b);
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(d, d));
            if ((j + 16) % kCheckEvery == 0 && j + 16 < length) {
                if (HorizontalSum(acc) >= bound) {
                    rejected = true;
                    break;
                }
            }
        }
        if (rejected) continue;
        sum = HorizontalSum(acc) + SumOfSquares(shifted + vectorEnd, v + vectorEnd, length - vectorEnd);
        list.Insert(LoadU16(tmpl), sum);
    }
}
#endif

void SearchTemplates(const std::int16_t* shifted, int length, const std::uint8_t* first, std::int32_t count,
                     CoarseList& list) {
#if GLYPHEX_HAVE_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return SearchTemplatesAvx2(shifted, length, first, count, list);
#endif
    SearchTemplatesPlain(shifted, length, first, count, list);
}

} // namespace

std::int32_t CoarseDistance(const std::int16_t* shifted, const std::uint8_t* vector, int length) {
    return SumOfSquares(shifted, vector, length);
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
    if ((range & GLYPHEX_RANGE_USER) && user.first != nullptr) {
        SearchTemplates(shifted.data(), length, user.first, user.count, list);
    }
}

} // namespace glyphex
