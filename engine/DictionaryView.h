#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/DictionaryLayout.h"

namespace glyphex {

// The projection's parameters from the coarse block header.
struct ProjectionInfo {
    const std::uint8_t* matrix = nullptr; // int16, outputs x features, row after row
    std::int32_t divisor = 1;
    std::int32_t vectorLength = 0; // L, also the number of outputs
    std::int32_t featureCount = 0; // D
};

struct CoarseGroup {
    const std::uint8_t* first = nullptr; // templates of L + 3 bytes each
    std::int32_t count = 0;
};

// A read-only view of a dictionary image. The image is checked once when the view is opened:
// every size, group, index entry and reachable template must lie inside it, so the recognition
// stages can read it in place without further bounds checks.
class DictionaryView {
public:
    static std::optional<DictionaryView> Open(std::span<const std::uint8_t> image);

    // The size an image at `image` declares through its headers; for a borrowed image whose
    // length nobody told us. Nothing if the headers cannot describe an image.
    static std::optional<std::size_t> DeclaredSize(const std::uint8_t* image);

    std::uint16_t CodeOf(std::uint16_t cls) const;
    // The lowest class with this code, or kNoClass.
    std::uint16_t ClassOf(std::uint16_t code) const;

    // Offset of the class's first fine template within FineTemplates(), or -1.
    std::int32_t FineIndex(std::uint16_t cls) const;
    std::span<const std::uint8_t> FineTemplates() const { return fine_; }
    bool HasFineTemplates(std::uint16_t cls) const { return FineIndex(cls) >= 0; }

    const ProjectionInfo& Projection() const { return projection_; }
    CoarseGroup Group(int g) const { return groups_[g]; }

private:
    DictionaryView() = default;
    bool CheckFineIndex() const;
    bool CheckCoarseBlock(std::span<const std::uint8_t> block, std::size_t matrixBytes);

    const std::uint8_t* codes_ = nullptr;
    const std::uint8_t* index_ = nullptr;
    std::span<const std::uint8_t> fine_;
    ProjectionInfo projection_;
    std::array<CoarseGroup, kGroupCount> groups_{};
};

} // namespace glyphex
