/*
 * Runs the engine's feature steps on local working data instead of engine members: CoarseFeatures
 * feeds CoarseVector, while FineSegments works separately, and both take the ink by value because
 * normalising changes it.
 */
#include "engine/FeaturePipeline.h"

#include "engine/CoarseNormalizer.h"
#include "engine/FineNormalizer.h"
#include "engine/Projection.h"

namespace glyphex {

Features CoarseFeatures(Ink ink) {
    CoarseNormalize(ink);
    DirectionMap map;
    map.Build(ink);
    Features features;
    ComputeScanFeatures(map, features);
    return features;
}

std::vector<std::uint8_t> CoarseVector(const Features& features, const ProjectionInfo& projection) {
    std::vector<std::int32_t> projected;
    Project(features, projection, projected);
    std::vector<std::uint8_t> bytes(projected.size());
    // Matches the engine's template bytes: -128 becomes 0 and 127 becomes 255.
    for (std::size_t j = 0; j < projected.size(); ++j) bytes[j] = static_cast<std::uint8_t>(projected[j] + 128);
    return bytes;
}

SegmentTable FineSegments(Ink ink) {
    FineNormalize(ink);
    SegmentTable table;
    ExtractSegments(ink, table);
    return table;
}

} // namespace glyphex
