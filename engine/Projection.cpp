#include "engine/Projection.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace glyphex {
namespace {

static_assert(std::endian::native == std::endian::little, "matrix rows are read as host int16");

// One output: the dot product of the counters with a matrix row of the image. The row is read
// with plain unaligned loads so that the compiler can use 16-bit multiply-add instructions; a
// dense product of 1024 pairs is cheaper that way than picking out the non-zero counters.
std::int32_t Dot(const std::int16_t* features, const std::uint8_t* row, int count) {
    std::int32_t sum = 0;
    for (int i = 0; i < count; ++i) {
        std::int16_t m;
        std::memcpy(&m, row + 2 * i, sizeof m);
        sum += features[i] * m;
    }
    return sum;
}

} // namespace

void Project(const Features& features, const ProjectionInfo& info, std::vector<std::int32_t>& out) {
    out.assign(info.vectorLength, 0);
    for (int j = 0; j < info.vectorLength; ++j) {
        const std::uint8_t* row = info.matrix + 2 * static_cast<std::size_t>(j) * info.featureCount;
        out[j] = std::clamp(Dot(features.data(), row, info.featureCount) / info.divisor, -128, 127);
    }
}

} // namespace glyphex
