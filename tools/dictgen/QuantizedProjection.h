#pragma once

#include <cstdint>
#include <vector>

#include "tools/dictgen/DiscriminantAnalysis.h"

namespace scribo::dictgen {

// The discriminant directions as the engine applies them: int16 rows and one divisor, so that
// p = (row . features) / divisor is about `unitsPerDeviation` per within-class standard deviation.
struct QuantizedProjection {
    std::vector<std::int16_t> matrix; // outputs x features, row after row
    std::int32_t divisor = 1;
    std::int32_t outputs = 0;
    std::int32_t features = 0;
};

// `maxFeatureSum` bounds the sum of the features of any ink, so that no dot product can leave
// the 32-bit range the engine sums in.
QuantizedProjection Quantize(const Discriminant& d, double unitsPerDeviation, std::int64_t maxFeatureSum);

} // namespace scribo::dictgen
