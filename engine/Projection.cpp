#include "engine/Projection.h"

#include <algorithm>
#include <array>

#include "engine/ByteIo.h"

namespace glyphex {

void Project(const Features& features, const ProjectionInfo& info, std::vector<std::int32_t>& out) {
    // Most counters are zero, so only the few non-zero ones are multiplied out.
    std::array<std::int16_t, kFeatureCount> used;
    int n = 0;
    for (int i = 0; i < info.featureCount; ++i) {
        if (features[i] != 0) used[n++] = static_cast<std::int16_t>(i);
    }
    out.assign(info.vectorLength, 0);
    for (int j = 0; j < info.vectorLength; ++j) {
        const std::uint8_t* row = info.matrix + 2 * static_cast<std::size_t>(j) * info.featureCount;
        std::int32_t sum = 0;
        for (int u = 0; u < n; ++u) sum += features[used[u]] * LoadI16(row + 2 * used[u]);
        out[j] = std::clamp(sum / info.divisor, -128, 127);
    }
}

} // namespace glyphex
