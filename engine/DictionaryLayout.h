#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphex {

// Fixed facts of the dictionary image shared by the reader and the writer.
inline constexpr int kClassCount = 10836;
inline constexpr std::uint16_t kNoClass = 0xFFFF;
inline constexpr std::size_t kFileHeaderBytes = 20;
inline constexpr std::size_t kBlockHeaderBytes = 256;
inline constexpr int kGroupCount = 7;
inline constexpr int kMaxFeatureCount = 1024;

// Byte offsets of the int32 fields read from a coarse block header (also the user coarse store).
namespace coarse_header {
inline constexpr std::size_t kTemplateCount = 64;
inline constexpr std::size_t kDivisor = 68;
inline constexpr std::size_t kVectorLength = 72;
inline constexpr std::size_t kFeatureCount = 76;
inline constexpr std::size_t kOutputCount = 80;
inline constexpr std::size_t kGroupCounts = 160; // 7 x int32
inline constexpr std::size_t kGroupBytes = 188;  // 6 x int32: group 6 is walked by its count
} // namespace coarse_header

// The user fine store keeps its entry count at the same place.
inline constexpr std::size_t kStoreEntryCount = 64;
// Both user template stores keep the generation of the save that wrote them here (0 in stores
// written before generations were kept).
inline constexpr std::size_t kStoreGeneration = 96;

// Size of a fine template with `pointCount` segment end points: 3 header bytes and 3 bytes for
// every two points.
inline constexpr std::size_t FineTemplateBytes(std::uint8_t pointCount) { return 3u + pointCount + pointCount / 2u; }

} // namespace glyphex
