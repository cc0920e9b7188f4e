#include "engine/UserStores.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/ByteIo.h"
#include "engine/DictionaryLayout.h"
#include "engine/FineTemplate.h"
#include "engine/Ink.h"

namespace glyphex {
namespace {

constexpr char kInkSignature[4] = {'G', 'X', 'I', 'K'};

std::string TemporaryPath(const char* path) { return std::string(path) + ".new"; }

// The whole block into path's temporary file; every step checked, and nothing left behind on
// failure.
bool WriteTemporary(const char* path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = TemporaryPath(path);
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    if (std::fclose(f) == 0 && written) return true;
    std::remove(temporary.c_str());
    return false;
}

// End of the last of count fine entries in the area after the header; nothing when an entry is
// damaged.
std::optional<std::size_t> FineStoreEnd(const std::vector<std::uint8_t>& block, std::int32_t count) {
    const std::span<const std::uint8_t> area(block.data() + kBlockHeaderBytes, block.size() - kBlockHeaderBytes);
    std::size_t pos = 0;
    for (std::int32_t e = 0; e < count; ++e) {
        FineTemplateRef t;
        if (!ReadFineTemplate(area, pos, t) || t.cls >= kClassCount || t.pointCount == 0 || t.pointCount % 2 != 0)
            return std::nullopt;
        pos += FineTemplateBytes(t.pointCount);
    }
    return kBlockHeaderBytes + pos;
}

std::int32_t Field(const std::vector<std::uint8_t>& block, std::size_t offset) {
    return LoadI32(block.data() + offset);
}

// Bytes after the last entry (a file that was cut short and rewritten, or appended to by
// something else) are dropped: entries appended after them would be out of the readers' reach.
bool RepairFineStore(std::vector<std::uint8_t>& block) {
    if (block.size() < kBlockHeaderBytes) return false;
    const std::int32_t count = Field(block, kStoreEntryCount);
    if (count < 0) return false;
    const auto end = FineStoreEnd(block, count);
    if (!end) return false;
    block.resize(*end);
    return true;
}

bool RepairCoarseStore(std::vector<std::uint8_t>& block, const ProjectionInfo& projection) {
    if (block.size() < kBlockHeaderBytes) return false;
    const std::int64_t count = Field(block, kStoreEntryCount);
    const std::int64_t length = projection.vectorLength;
    if (Field(block, coarse_header::kDivisor) != projection.divisor ||
        Field(block, coarse_header::kVectorLength) != length ||
        Field(block, coarse_header::kFeatureCount) != projection.featureCount ||
        Field(block, coarse_header::kOutputCount) != length || count < 0 ||
        count * (length + 3) > static_cast<std::int64_t>(block.size() - kBlockHeaderBytes)) {
        return false;
    }
    for (std::int64_t e = 0; e < count; ++e) {
        if (LoadU16(block.data() + kBlockHeaderBytes + e * (length + 3)) >= kClassCount) return false;
    }
    block.resize(static_cast<std::size_t>(kBlockHeaderBytes + count * (length + 3)));
    return true;
}

std::vector<std::uint8_t> EmptyCoarseStore(const ProjectionInfo& projection) {
    std::vector<std::uint8_t> block(kBlockHeaderBytes, 0);
    StoreI32(block.data() + coarse_header::kDivisor, projection.divisor);
    StoreI32(block.data() + coarse_header::kVectorLength, projection.vectorLength);
    StoreI32(block.data() + coarse_header::kFeatureCount, projection.featureCount);
    StoreI32(block.data() + coarse_header::kOutputCount, projection.vectorLength);
    return block;
}

void SetCount(std::vector<std::uint8_t>& block, std::int32_t count) {
    StoreI32(block.data() + kStoreEntryCount, count);
}

} // namespace

std::unique_ptr<UserStores> UserStores::Load(const DictionaryView& dict, const char* finePath, const char* coarsePath,
                                             const char* inkPath) {
    std::unique_ptr<UserStores> stores(new UserStores);
    const ProjectionInfo& projection = dict.Projection();
    stores->vectorLength_ = projection.vectorLength;

    auto fine = ReadWholeFile(finePath);
    stores->fine_ = fine ? std::move(*fine) : std::vector<std::uint8_t>(kBlockHeaderBytes, 0);
    auto coarse = ReadWholeFile(coarsePath);
    stores->coarse_ = coarse ? std::move(*coarse) : EmptyCoarseStore(projection);
    if (!RepairFineStore(stores->fine_) || !RepairCoarseStore(stores->coarse_, projection)) return nullptr;

    if (auto ink = ReadWholeFile(inkPath)) {
        auto samples = ParseInkImage(*ink);
        if (!samples) return nullptr;
        stores->samples_ = std::move(*samples);
    }
    if (stores->SampleCount() != stores->FineCount()) return nullptr;
    return stores;
}

bool UserStores::Save(const char* finePath, const char* coarsePath, const char* inkPath) const {
    struct Pending {
        const char* path;
        bool modified;
        std::vector<std::uint8_t> bytes;
    };
    Pending pending[] = {{finePath, fineModified_, {}}, {coarsePath, coarseModified_, {}}, {inkPath, inkModified_, {}}};
    pending[0].bytes = fine_;
    pending[1].bytes = coarse_;
    pending[2].bytes = InkImage();
    // Every changed store is written in full beside its file before any file is replaced: a
    // full disk or a read-only folder then leaves the earlier set whole, never half old and half
    // new (the counts would disagree and the next start would refuse all three).
    bool written = true;
    for (const Pending& p : pending)
        if (p.modified && written) written = WriteTemporary(p.path, p.bytes);
    std::error_code ec;
    if (!written) {
        for (const Pending& p : pending)
            if (p.modified) std::filesystem::remove(TemporaryPath(p.path), ec);
        return false;
    }
    bool replaced = true;
    for (const Pending& p : pending) {
        if (!p.modified) continue;
        std::filesystem::rename(TemporaryPath(p.path), p.path, ec);
        replaced = replaced && !ec;
    }
    return replaced;
}

std::int32_t UserStores::FineCount() const { return Field(fine_, kStoreEntryCount); }
std::int32_t UserStores::CoarseCount() const { return Field(coarse_, kStoreEntryCount); }

FineEntries UserStores::Fine() const {
    return FineEntries{std::span(fine_.data() + kBlockHeaderBytes, fine_.size() - kBlockHeaderBytes), FineCount()};
}

CoarseEntries UserStores::Coarse() const { return CoarseEntries{coarse_.data() + kBlockHeaderBytes, CoarseCount()}; }

void UserStores::AddCoarse(std::uint16_t cls, const std::vector<std::uint8_t>& vector) {
    std::vector<std::uint8_t> next = coarse_;
    std::int32_t count = CoarseCount();
    // A store from elsewhere may hold more than the limit: it is brought down to it.
    if (count >= kLimit) {
        const std::int32_t drop = count - kLimit + 1;
        const auto first = next.begin() + static_cast<std::ptrdiff_t>(kBlockHeaderBytes);
        next.erase(first, first + static_cast<std::ptrdiff_t>(drop) * (vectorLength_ + 3));
        count -= drop;
    }
    next.push_back(static_cast<std::uint8_t>(cls));
    next.push_back(static_cast<std::uint8_t>(cls >> 8));
    next.push_back(1);
    next.insert(next.end(), vector.begin(), vector.end());
    SetCount(next, count + 1);
    coarse_.swap(next);
    coarseModified_ = true;
}

void UserStores::AddFine(std::uint16_t cls, const std::vector<std::uint8_t>& packedEntry, const std::int16_t* ink) {
    Sample sample{cls, std::vector<std::int16_t>(ink, ink + InkLength(ink))};
    std::vector<std::uint8_t> fine = fine_;
    std::vector<Sample> samples = samples_;
    samples.reserve(samples.size() + 1);
    UserStores next;
    next.fine_.swap(fine);
    next.samples_.swap(samples);
    while (next.FineCount() >= kLimit) next.RemoveSample(0);
    next.fine_.insert(next.fine_.end(), packedEntry.begin(), packedEntry.end());
    SetCount(next.fine_, next.FineCount() + 1);
    next.samples_.push_back(std::move(sample));
    fine_.swap(next.fine_);
    samples_.swap(next.samples_);
    fineModified_ = inkModified_ = true;
}

std::size_t UserStores::FineEntryOffset(int index) const {
    std::size_t pos = kBlockHeaderBytes;
    for (int e = 0; e < index; ++e) pos += FineTemplateBytes(fine_[pos + 2]);
    return pos;
}

void UserStores::RemoveFineEntry(int index) {
    const std::size_t pos = FineEntryOffset(index);
    const auto first = fine_.begin() + static_cast<std::ptrdiff_t>(pos);
    fine_.erase(first, first + static_cast<std::ptrdiff_t>(FineTemplateBytes(fine_[pos + 2])));
    SetCount(fine_, FineCount() - 1);
}

void UserStores::RemoveSample(int index) {
    RemoveFineEntry(index);
    samples_.erase(samples_.begin() + index);
    fineModified_ = inkModified_ = true;
}

bool UserStores::RemoveCoarse(std::uint16_t cls, const std::vector<std::uint8_t>& vector) {
    const std::size_t stride = static_cast<std::size_t>(vectorLength_) + 3;
    for (std::int32_t e = 0; e < CoarseCount(); ++e) {
        const std::uint8_t* entry = coarse_.data() + kBlockHeaderBytes + e * stride;
        if (LoadU16(entry) != cls || std::memcmp(entry + 3, vector.data(), vector.size()) != 0) continue;
        const auto first = coarse_.begin() + (entry - coarse_.data());
        coarse_.erase(first, first + static_cast<std::ptrdiff_t>(stride));
        SetCount(coarse_, CoarseCount() - 1);
        coarseModified_ = true;
        return true;
    }
    return false;
}

std::vector<std::uint8_t> UserStores::InkImage() const {
    std::vector<std::uint8_t> image(kInkSignature, kInkSignature + 4);
    auto put32 = [&image](std::int32_t v) {
        image.resize(image.size() + 4);
        StoreI32(image.data() + image.size() - 4, v);
    };
    put32(SampleCount());
    for (const Sample& s : samples_) {
        put32(s.cls);
        put32(static_cast<std::int32_t>(s.ink.size()));
        for (std::int16_t v : s.ink) {
            image.push_back(static_cast<std::uint8_t>(v));
            image.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        }
    }
    return image;
}

std::optional<std::vector<UserStores::Sample>> UserStores::ParseInkImage(const std::vector<std::uint8_t>& image) {
    if (image.size() < 8 || std::memcmp(image.data(), kInkSignature, 4) != 0) return std::nullopt;
    const std::int32_t count = LoadI32(image.data() + 4);
    if (count < 0) return std::nullopt;
    std::vector<Sample> samples;
    std::size_t pos = 8;
    for (std::int32_t s = 0; s < count; ++s) {
        if (image.size() - pos < 8) return std::nullopt;
        const std::int32_t cls = LoadI32(image.data() + pos);
        const std::int64_t length = LoadI32(image.data() + pos + 4);
        pos += 8;
        if (cls < 0 || cls >= kClassCount || length < 2 || length % 2 != 0 ||
            static_cast<std::int64_t>(image.size() - pos) < 2 * length) {
            return std::nullopt;
        }
        Sample sample{static_cast<std::uint16_t>(cls), std::vector<std::int16_t>(static_cast<std::size_t>(length))};
        for (std::int64_t v = 0; v < length; ++v) sample.ink[v] = LoadI16(image.data() + pos + 2 * v);
        pos += static_cast<std::size_t>(2 * length);
        // The stored ink must end exactly at its end pair, as the caller's arrays do.
        for (std::int64_t p = 0; p + 2 < length; p += 2) {
            if (sample.ink[p + 1] == -1) return std::nullopt;
        }
        if (sample.ink[length - 1] != -1) return std::nullopt;
        samples.push_back(std::move(sample));
    }
    return samples;
}

} // namespace glyphex
