#include "engine/UserStores.h"

#include <algorithm>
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

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace glyphex {
namespace {

// Version 2 of the ink store carries the generation; version 1 (without it) reads as generation 0.
constexpr char kInkSignatureV1[4] = {'G', 'X', 'I', 'K'};
constexpr char kInkSignature[4] = {'G', 'X', 'I', '2'};

std::string TemporaryPath(const char* path) { return std::string(path) + ".new"; }

// Pushes a written file's data to the disk, so that a rename done after it never points at a file
// the disk does not hold yet.
bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

// The renames themselves live in the folder, which has to reach the disk as well.
void FlushFolderOf(const char* path) {
#if !defined(_WIN32)
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
#else
    (void)path;
#endif
}

// The whole block into path's temporary file; every step checked, and nothing left behind on
// failure.
bool WriteTemporary(const char* path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = TemporaryPath(path);
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && FlushToDisk(f);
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

namespace {

// One readable version of one store: from its file, or from the ".new" file an interrupted save
// left beside it.
template <class Content> struct Version {
    Content content;
    std::uint32_t generation = 0;
    bool pending = false; // from the ".new" file
};

std::uint32_t StoredGeneration(const std::vector<std::uint8_t>& block) {
    return static_cast<std::uint32_t>(LoadI32(block.data() + kStoreGeneration));
}

// Every valid version of one store. A missing file stands for an empty store of generation 0;
// `highest` grows to every generation a file shows, valid or not.
template <class Content, class Parse>
std::vector<Version<Content>> Versions(const char* path, Content empty, std::uint32_t& highest, Parse parse) {
    std::vector<Version<Content>> versions;
    const std::string paths[2] = {path, TemporaryPath(path)};
    for (int i = 0; i < 2; ++i) {
        auto bytes = ReadWholeFile(paths[i].c_str());
        if (!bytes) {
            if (i == 0) versions.push_back(Version<Content>{empty, 0, false});
            continue;
        }
        std::optional<std::uint32_t> generation;
        std::optional<Content> content = parse(*bytes, generation);
        if (generation) highest = std::max(highest, *generation);
        if (content && generation) versions.push_back(Version<Content>{std::move(*content), *generation, i == 1});
    }
    return versions;
}

template <class Content>
const Version<Content>* OfGeneration(const std::vector<Version<Content>>& versions, std::uint32_t generation) {
    for (const auto& v : versions)
        if (v.generation == generation) return &v;
    return nullptr;
}

// Finishes a save that was stopped after its new files were all written: every ".new" file left
// is renamed into place. False when one stays.
bool CommitPending(const char* const (&paths)[3]) {
    bool committed = true;
    for (const char* path : paths) {
        std::error_code ec;
        if (!std::filesystem::exists(TemporaryPath(path), ec)) continue;
        std::filesystem::rename(TemporaryPath(path), path, ec);
        committed = committed && !ec;
    }
    FlushFolderOf(paths[0]);
    return committed;
}

} // namespace

std::unique_ptr<UserStores> UserStores::Load(const DictionaryView& dict, const char* finePath, const char* coarsePath,
                                             const char* inkPath) {
    const ProjectionInfo& projection = dict.Projection();
    std::uint32_t highest = 0;
    using Block = std::vector<std::uint8_t>;
    const auto fines = Versions<Block>(finePath, Block(kBlockHeaderBytes, 0), highest,
                                       [](Block& block, std::optional<std::uint32_t>& generation) {
                                           if (block.size() >= kBlockHeaderBytes) generation = StoredGeneration(block);
                                           return RepairFineStore(block) ? std::optional<Block>(block) : std::nullopt;
                                       });
    const auto coarses = Versions<Block>(
        coarsePath, EmptyCoarseStore(projection), highest, [&](Block& block, std::optional<std::uint32_t>& generation) {
            if (block.size() >= kBlockHeaderBytes) generation = StoredGeneration(block);
            return RepairCoarseStore(block, projection) ? std::optional<Block>(block) : std::nullopt;
        });
    const auto inks =
        Versions<std::vector<Sample>>(inkPath, {}, highest, [](Block& image, std::optional<std::uint32_t>& generation) {
            auto store = ParseInkImage(image);
            if (!store) return std::optional<std::vector<Sample>>();
            generation = store->generation;
            return std::optional<std::vector<Sample>>(std::move(store->samples));
        });

    // The newest generation that all three stores hold, with counts that agree.
    std::vector<std::uint32_t> generations;
    for (const auto& f : fines) generations.push_back(f.generation);
    std::sort(generations.rbegin(), generations.rend());
    for (std::uint32_t generation : generations) {
        const auto* fine = OfGeneration(fines, generation);
        const auto* coarse = OfGeneration(coarses, generation);
        const auto* ink = OfGeneration(inks, generation);
        if (!coarse || !ink || Field(fine->content, kStoreEntryCount) != static_cast<std::int32_t>(ink->content.size()))
            continue;
        std::unique_ptr<UserStores> stores(new UserStores);
        stores->vectorLength_ = projection.vectorLength;
        stores->fine_ = fine->content;
        stores->coarse_ = coarse->content;
        stores->samples_ = ink->content;
        stores->generation_ = generation;
        stores->highestSeen_ = highest;
        if (fine->pending || coarse->pending || ink->pending) {
            // A save was stopped after writing all its files: it is finished now. Should a rename
            // fail, the next save tries it first, since its own ".new" files would overwrite the
            // only copy of this set.
            stores->renamesPending_ = !CommitPending({finePath, coarsePath, inkPath});
        }
        return stores;
    }
    return nullptr;
}

bool UserStores::Save(const char* finePath, const char* coarsePath, const char* inkPath, const StopAfter& stopAfter) {
    if (renamesPending_) {
        if (!CommitPending({finePath, coarsePath, inkPath})) return false;
        renamesPending_ = false;
    }
    if (!modified_) return true;
    const std::uint32_t next = std::max(generation_, highestSeen_) + 1;
    highestSeen_ = next;
    std::vector<std::uint8_t> fine = fine_;
    std::vector<std::uint8_t> coarse = coarse_;
    StoreI32(fine.data() + kStoreGeneration, static_cast<std::int32_t>(next));
    StoreI32(coarse.data() + kStoreGeneration, static_cast<std::int32_t>(next));
    struct File {
        const char* path;
        std::vector<std::uint8_t> bytes;
        SaveStep written, renamed;
    };
    const File files[] = {{finePath, std::move(fine), SaveStep::WroteFine, SaveStep::RenamedFine},
                          {coarsePath, std::move(coarse), SaveStep::WroteCoarse, SaveStep::RenamedCoarse},
                          {inkPath, InkImage(next), SaveStep::WroteInk, SaveStep::RenamedInk}};
    auto stop = [&stopAfter](SaveStep step) { return stopAfter && stopAfter(step); };
    // All three are written in full and on the disk before any file is replaced: a full disk or
    // a read-only folder leaves the earlier set, and a kill from here on leaves a newer set whole
    // in the ".new" files, which the next load finishes.
    for (const File& f : files) {
        if (!WriteTemporary(f.path, f.bytes)) {
            std::error_code ec;
            for (const File& g : files) std::filesystem::remove(TemporaryPath(g.path), ec);
            return false;
        }
        if (stop(f.written)) return false;
    }
    bool replaced = true;
    for (const File& f : files) {
        std::error_code ec;
        std::filesystem::rename(TemporaryPath(f.path), f.path, ec);
        replaced = replaced && !ec;
        if (stop(f.renamed)) return false;
    }
    FlushFolderOf(inkPath);
    renamesPending_ = !replaced;
    if (replaced) {
        generation_ = next;
        modified_ = false;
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
    modified_ = true;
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
    modified_ = true;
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
    modified_ = true;
}

bool UserStores::RemoveCoarse(std::uint16_t cls, const std::vector<std::uint8_t>& vector) {
    const std::size_t stride = static_cast<std::size_t>(vectorLength_) + 3;
    for (std::int32_t e = 0; e < CoarseCount(); ++e) {
        const std::uint8_t* entry = coarse_.data() + kBlockHeaderBytes + e * stride;
        if (LoadU16(entry) != cls || std::memcmp(entry + 3, vector.data(), vector.size()) != 0) continue;
        const auto first = coarse_.begin() + (entry - coarse_.data());
        coarse_.erase(first, first + static_cast<std::ptrdiff_t>(stride));
        SetCount(coarse_, CoarseCount() - 1);
        modified_ = true;
        return true;
    }
    return false;
}

std::vector<std::uint8_t> UserStores::InkImage(std::uint32_t generation) const {
    std::vector<std::uint8_t> image(kInkSignature, kInkSignature + 4);
    auto put32 = [&image](std::int32_t v) {
        image.resize(image.size() + 4);
        StoreI32(image.data() + image.size() - 4, v);
    };
    put32(static_cast<std::int32_t>(generation));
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

std::optional<UserStores::InkStore> UserStores::ParseInkImage(const std::vector<std::uint8_t>& image) {
    if (image.size() < 8) return std::nullopt;
    const bool v1 = std::memcmp(image.data(), kInkSignatureV1, 4) == 0;
    if (!v1 && (std::memcmp(image.data(), kInkSignature, 4) != 0 || image.size() < 12)) return std::nullopt;
    std::size_t pos = 4;
    InkStore store;
    if (!v1) {
        store.generation = static_cast<std::uint32_t>(LoadI32(image.data() + pos));
        pos += 4;
    }
    const std::int32_t count = LoadI32(image.data() + pos);
    pos += 4;
    if (count < 0) return std::nullopt;
    std::vector<Sample>& samples = store.samples;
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
    return store;
}

} // namespace glyphex
