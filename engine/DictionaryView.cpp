/*
 * Reads a dictionary image in place from one byte buffer. Open takes the part sizes from the file
 * header, points into the code table, fine index, matrix and fine block, then checks the coarse
 * block and the fine index before it hands out a view. The accessors do no bounds checks of their
 * own and depend on those checks. The view points into the image, so the image must stay in place
 * and unchanged while the view is in use.
 */
#include "engine/DictionaryView.h"

#include <cstdint>

#include "engine/ByteIo.h"
#include "engine/FineTemplate.h"

namespace glyphex {
namespace {

// Larger vectors could overflow the 32-bit coarse distance (255^2 per component).
constexpr std::int64_t kMaxVectorLength = 2147483647 / (255 * 255);

// Byte sizes of the four parts between the file header and the coarse block. They are held in 64
// bits because four 32-bit sizes can add up to more than 32 bits can hold.
struct FileHeader {
    std::int64_t codeBytes, indexBytes, matrixBytes, fineBytes;
    bool Valid() const { return codeBytes >= 0 && indexBytes >= 0 && matrixBytes >= 0 && fineBytes >= 0; }
    std::int64_t CoarseStart() const {
        return static_cast<std::int64_t>(kFileHeaderBytes) + codeBytes + indexBytes + matrixBytes + fineBytes;
    }
};

FileHeader ReadFileHeader(const std::uint8_t* image) {
    return FileHeader{LoadI32(image), LoadI32(image + 4), LoadI32(image + 8), LoadI32(image + 12)};
}

std::int32_t HeaderField(const std::uint8_t* block, std::size_t offset) { return LoadI32(block + offset); }

} // namespace

// Memory must be readable through the end of the coarse block header, since no length is known
// here. The coarse block's size is worked out from its own fields.
std::optional<std::size_t> DictionaryView::DeclaredSize(const std::uint8_t* image) {
    const FileHeader header = ReadFileHeader(image);
    if (!header.Valid()) return std::nullopt;
    const std::uint8_t* block = image + header.CoarseStart();
    const std::int64_t vectorLength = HeaderField(block, coarse_header::kVectorLength);
    const std::int64_t lastCount = HeaderField(block, coarse_header::kGroupCounts + 4 * (kGroupCount - 1));
    if (vectorLength < 0 || lastCount < 0) return std::nullopt;
    std::int64_t size = header.CoarseStart() + static_cast<std::int64_t>(kBlockHeaderBytes);
    // The block header gives a byte size for each group but the last, whose size follows from its
    // count: 10 templates at vector length 32 add 10 * (32 + 3) = 350 bytes.
    for (int g = 0; g + 1 < kGroupCount; ++g) {
        const std::int64_t bytes = HeaderField(block, coarse_header::kGroupBytes + 4 * g);
        if (bytes < 0) return std::nullopt;
        size += bytes;
    }
    size += lastCount * (vectorLength + 3);
    if (static_cast<std::uint64_t>(size) > SIZE_MAX) return std::nullopt;
    return static_cast<std::size_t>(size);
}

std::optional<DictionaryView> DictionaryView::Open(std::span<const std::uint8_t> image) {
    if (image.size() < kFileHeaderBytes) return std::nullopt;
    const FileHeader header = ReadFileHeader(image.data());
    const auto size = static_cast<std::int64_t>(image.size());
    // The minimums let CodeOf and FineIndex read an entry for every class below kClassCount, and
    // keep fineBytes - kBlockHeaderBytes from wrapping around below. The last test ensures a whole
    // coarse block header for CheckCoarseBlock to read.
    if (!header.Valid() || header.codeBytes < 2 * kClassCount || header.indexBytes < 4 * kClassCount ||
        header.fineBytes < static_cast<std::int64_t>(kBlockHeaderBytes) ||
        header.CoarseStart() + static_cast<std::int64_t>(kBlockHeaderBytes) > size) {
        return std::nullopt;
    }

    DictionaryView view;
    view.codes_ = image.data() + kFileHeaderBytes;
    view.index_ = view.codes_ + header.codeBytes;
    const std::uint8_t* matrix = view.index_ + header.indexBytes;
    const std::uint8_t* fineBlock = matrix + header.matrixBytes;
    view.fine_ =
        std::span(fineBlock + kBlockHeaderBytes, static_cast<std::size_t>(header.fineBytes) - kBlockHeaderBytes);
    view.projection_.matrix = matrix;
    if (!view.CheckCoarseBlock(image.subspan(static_cast<std::size_t>(header.CoarseStart())),
                               static_cast<std::size_t>(header.matrixBytes)) ||
        !view.CheckFineIndex()) {
        return std::nullopt;
    }
    return view;
}

bool DictionaryView::CheckCoarseBlock(std::span<const std::uint8_t> block, std::size_t matrixBytes) {
    const std::uint8_t* h = block.data();
    const std::int64_t divisor = HeaderField(h, coarse_header::kDivisor);
    const std::int64_t length = HeaderField(h, coarse_header::kVectorLength);
    const std::int64_t features = HeaderField(h, coarse_header::kFeatureCount);
    const std::int64_t outputs = HeaderField(h, coarse_header::kOutputCount);
    // The matrix holds two bytes per element, so 32 outputs by 100 features need at least 6400
    // bytes.
    if (divisor <= 0 || length < 0 || length > kMaxVectorLength || outputs != length || features < 0 ||
        features > kMaxFeatureCount || static_cast<std::int64_t>(matrixBytes) < 2 * length * features) {
        return false;
    }
    projection_.divisor = static_cast<std::int32_t>(divisor);
    projection_.vectorLength = static_cast<std::int32_t>(length);
    projection_.featureCount = static_cast<std::int32_t>(features);

    const auto blockSize = static_cast<std::int64_t>(block.size());
    std::int64_t start = kBlockHeaderBytes;
    for (int g = 0; g < kGroupCount; ++g) {
        const std::int64_t count = HeaderField(h, coarse_header::kGroupCounts + 4 * g);
        // A group may end exactly at the end of the block, and an empty group passes as long as
        // its start is not beyond it.
        if (count < 0 || start > blockSize || count * (length + 3) > blockSize - start) return false;
        const std::uint8_t* first = h + start;
        for (std::int64_t t = 0; t < count; ++t) {
            // The first two bytes of a coarse template are its class, which must be a valid index
            // into the per-class tables.
            if (LoadU16(first + t * (length + 3)) >= kClassCount) return false;
        }
        groups_[g] = CoarseGroup{first, static_cast<std::int32_t>(count)};
        if (g + 1 < kGroupCount) {
            const std::int64_t bytes = HeaderField(h, coarse_header::kGroupBytes + 4 * g);
            if (bytes < 0) return false;
            start += bytes;
        }
    }
    return true;
}

// Every index entry is -1 or the start of a template of its class, and every template the walk
// of that class visits fits the block and has an even, non-zero point count.
bool DictionaryView::CheckFineIndex() const {
    for (int k = 0; k < kClassCount; ++k) {
        const std::int32_t offset = FineIndex(static_cast<std::uint16_t>(k));
        if (offset == -1) continue;
        if (offset < 0) return false;
        auto pos = static_cast<std::size_t>(offset);
        FineTemplateRef t;
        if (!ReadFineTemplate(fine_, pos, t) || t.cls != k) return false;
        // The first template is visited again because the test above leaves its point count
        // unchecked. The walk stops at another class or when fewer than three bytes remain. Points
        // come as start and end pairs, hence the even count; ElasticMatcher::Distance divides by
        // the template's count, hence non-zero.
        while (pos + 3 <= fine_.size() && LoadU16(fine_.data() + pos) == k) {
            if (!ReadFineTemplate(fine_, pos, t) || t.pointCount == 0 || t.pointCount % 2 != 0) return false;
            pos += FineTemplateBytes(t.pointCount);
        }
    }
    return true;
}

std::uint16_t DictionaryView::CodeOf(std::uint16_t cls) const { return LoadU16(codes_ + 2 * cls); }

std::uint16_t DictionaryView::ClassOf(std::uint16_t code) const {
    for (int k = 0; k < kClassCount; ++k) {
        if (CodeOf(static_cast<std::uint16_t>(k)) == code) return static_cast<std::uint16_t>(k);
    }
    return kNoClass;
}

std::int32_t DictionaryView::FineIndex(std::uint16_t cls) const { return LoadI32(index_ + 4 * cls); }

} // namespace glyphex
