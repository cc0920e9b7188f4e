/*
 * Serialises a DictionaryContent into the layout that DictionaryView::Open reads. Each part is
 * built in its own vector first, because the size fields at the front must be known before the
 * parts are appended. The fine index and the fine block are filled in the same pass, as an index
 * entry is the block's length at the moment its template is added.
 */
#include "engine/DictionaryWriter.h"

#include <algorithm>
#include <initializer_list>

#include "engine/ByteIo.h"

namespace glyphex {
namespace {

void AppendI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    out.resize(out.size() + 4);
    StoreI32(out.data() + out.size() - 4, v);
}

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.resize(out.size() + 2);
    StoreU16(out.data() + out.size() - 2, v);
}

void PutI32(std::vector<std::uint8_t>& out, std::size_t offset, std::int32_t v) { StoreI32(out.data() + offset, v); }

std::vector<std::uint8_t> CoarseBlock(const DictionaryContent& c) {
    std::vector<std::uint8_t> block(kBlockHeaderBytes, 0);
    std::int32_t total = 0;
    for (const auto& g : c.groups) total += static_cast<std::int32_t>(g.size());
    PutI32(block, coarse_header::kTemplateCount, total);
    PutI32(block, coarse_header::kDivisor, c.divisor);
    PutI32(block, coarse_header::kVectorLength, c.vectorLength);
    PutI32(block, coarse_header::kFeatureCount, c.featureCount);
    PutI32(block, coarse_header::kOutputCount, c.vectorLength);
    // Sizes are recorded before the templates are appended, so each template must take exactly
    // vectorLength + 3 bytes: two at length 32 give 70. The last group has no size field, since
    // readers derive it from the count.
    for (int g = 0; g < kGroupCount; ++g) {
        const auto count = static_cast<std::int32_t>(c.groups[g].size());
        PutI32(block, coarse_header::kGroupCounts + 4 * g, count);
        if (g + 1 < kGroupCount) PutI32(block, coarse_header::kGroupBytes + 4 * g, count * (c.vectorLength + 3));
    }
    for (const auto& group : c.groups) {
        for (const CoarseTemplate& t : group) AppendCoarseTemplate(t, block);
    }
    return block;
}

} // namespace

std::vector<std::uint8_t> WriteDictionary(const DictionaryContent& c) {
    std::vector<std::uint8_t> codes;
    for (std::uint16_t code : c.codes) AppendU16(codes, code);

    std::vector<const FineTemplate*> order;
    for (const FineTemplate& t : c.fineTemplates) order.push_back(&t);
    // Classes must be contiguous because the reader walks from a class's first template until the
    // class changes. The stable sort keeps the given order within a class.
    std::stable_sort(order.begin(), order.end(),
                     [](const FineTemplate* a, const FineTemplate* b) { return a->cls < b->cls; });
    std::vector<std::int32_t> index(std::max<std::size_t>(c.codes.size(), kClassCount), -1);
    std::vector<std::uint8_t> fine(kBlockHeaderBytes, 0);
    for (const FineTemplate* t : order) {
        // Offsets leave out the block header, as DictionaryView's fine span does, so the first
        // template gets 0. Later templates of a class do not change its entry, and a class without
        // templates keeps -1.
        const auto offset = static_cast<std::int32_t>(fine.size() - kBlockHeaderBytes);
        if (t->cls < index.size() && index[t->cls] == -1) index[t->cls] = offset;
        AppendFineTemplate(*t, fine);
    }
    std::vector<std::uint8_t> indexBytes;
    for (std::int32_t v : index) AppendI32(indexBytes, v);

    std::vector<std::uint8_t> matrix;
    // The cast keeps the bit pattern, so -1 is stored as 0xFFFF.
    for (std::int16_t m : c.matrix) AppendU16(matrix, static_cast<std::uint16_t>(m));

    const std::vector<std::uint8_t> coarse = CoarseBlock(c);
    std::vector<std::uint8_t> image;
    AppendI32(image, static_cast<std::int32_t>(codes.size()));
    AppendI32(image, static_cast<std::int32_t>(indexBytes.size()));
    AppendI32(image, static_cast<std::int32_t>(matrix.size()));
    AppendI32(image, static_cast<std::int32_t>(fine.size()));
    AppendI32(image, static_cast<std::int32_t>(coarse.size()));
    // The parts must follow in the order of their sizes above, since a reader finds each one by
    // adding up the sizes before it.
    for (const std::vector<std::uint8_t>* part :
         std::initializer_list<const std::vector<std::uint8_t>*>{&codes, &indexBytes, &matrix, &fine, &coarse})
        image.insert(image.end(), part->begin(), part->end());
    return image;
}

} // namespace glyphex
