#pragma once

#include <array>
#include <cstdint>

#include "engine/FineTemplate.h"

namespace glyphex {

// Elastic matching of a template's segment end points against the input's, within a band of
// ten input points around the proportional position. The distance is the mean point cost per
// diagonal step of the cheapest path.
class ElasticMatcher {
public:
    static constexpr int kMaxInputPoints = 256;

    std::int32_t Distance(const FinePoint* tmpl, int tmplCount, const FinePoint* input, int inputCount);

private:
    struct Row {
        std::array<std::int32_t, kMaxInputPoints> d;
        std::array<std::int32_t, kMaxInputPoints> c;
    };
    std::array<Row, 2> rows_;
};

} // namespace glyphex
