/*
 * Scales the discriminant directions and rounds them to 16-bit integers with one common divisor.
 * The divisor is made as large as the element size and the 32-bit sum allow.
 */
#include "tools/dictgen/QuantizedProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace scribo::dictgen {

QuantizedProjection Quantize(const Discriminant& d, double unitsPerDeviation, std::int64_t maxFeatureSum) {
    const Eigen::MatrixXd scaled = d.directions * unitsPerDeviation;
    // One divisor serves all rows, so the largest element alone sets it: 0.5 allows 65534, which
    // maps it to 32767.
    const double largest = scaled.cwiseAbs().maxCoeff();
    // The largest divisor that keeps every element in int16 keeps the most precision.
    auto divisor = static_cast<std::int64_t>(std::floor(32767.0 / largest));
    // With a feature sum of 100000, for instance, no element may exceed 21474.
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    while (divisor > 1 && std::llround(largest * static_cast<double>(divisor)) * maxFeatureSum > limit) --divisor;
    divisor = std::max<std::int64_t>(divisor, 1);

    QuantizedProjection q;
    q.outputs = static_cast<std::int32_t>(scaled.rows());
    q.features = static_cast<std::int32_t>(scaled.cols());
    q.divisor = static_cast<std::int32_t>(divisor);
    for (Eigen::Index j = 0; j < scaled.rows(); ++j)
        for (Eigen::Index i = 0; i < scaled.cols(); ++i) {
            const long m = std::lround(scaled(j, i) * static_cast<double>(divisor));
            // Clamping matters when the divisor was raised to 1 and elements are still too large.
            q.matrix.push_back(static_cast<std::int16_t>(std::clamp<long>(m, -32767, 32767)));
        }
    return q;
}

} // namespace scribo::dictgen
