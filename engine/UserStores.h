#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CoarseSearch.h"
#include "engine/DictionaryView.h"
#include "engine/FineSearch.h"

namespace glyphex {

// The three user stores of adaptation: fine templates and coarse templates in the dictionary's
// formats, each behind a 256-byte header, and the taught inks (one per fine entry, same order).
// Every change keeps the three consistent in memory; on disk they are one commit: every file of
// a save carries the same generation number, and loading takes the newest generation that all
// three files (or their ".new" files from an interrupted save) hold.
class UserStores {
public:
    static constexpr int kLimit = 500;

    // The steps of a save, in order. A test may stop a save after any of them, as a kill would.
    enum class SaveStep { WroteFine, WroteCoarse, WroteInk, RenamedFine, RenamedCoarse, RenamedInk };
    // True: stop the save right after this step, leaving the files as they are.
    using StopAfter = std::function<bool(SaveStep)>;

    struct Sample {
        std::uint16_t cls = 0;
        std::vector<std::int16_t> ink; // the caller's format, end pair included
    };

    // Loads the newest consistent set of stores from their files and the ".new" files beside
    // them; a missing file gives an empty store of generation 0. Nothing when no generation is
    // held whole by valid stores whose counts agree (a damaged file, a coarse store made for
    // another projection). Bytes after a store's last entry are dropped.
    static std::unique_ptr<UserStores> Load(const DictionaryView& dict, const char* finePath, const char* coarsePath,
                                            const char* inkPath);

    // When anything changed (or the set was recovered from an interrupted save): writes all
    // three stores with the next generation to ".new" files, flushes them to the disk, then
    // renames them into place. A failure or a kill at any point leaves a whole set to load: the
    // earlier one until all three new files are written, the new one after. False when anything
    // failed.
    bool Save(const char* finePath, const char* coarsePath, const char* inkPath, const StopAfter& stopAfter = {});
    std::uint32_t Generation() const { return generation_; }

    FineEntries Fine() const;
    CoarseEntries Coarse() const;

    int SampleCount() const { return static_cast<int>(samples_.size()); }
    const Sample& SampleAt(int index) const { return samples_[index]; }

    void AddCoarse(std::uint16_t cls, const std::vector<std::uint8_t>& vector);
    // Adds the fine entry and its ink together; drops the oldest pairs while the store is full.
    void AddFine(std::uint16_t cls, const std::vector<std::uint8_t>& packedEntry, const std::int16_t* ink);
    // Removes fine entry and ink sample `index`.
    void RemoveSample(int index);
    // Removes the first coarse entry of this class with exactly this vector; false if none.
    bool RemoveCoarse(std::uint16_t cls, const std::vector<std::uint8_t>& vector);

    // The ink store's file image (layout in docs/glyphex.md, "User store files") and its reader.
    std::vector<std::uint8_t> InkImage(std::uint32_t generation) const;
    struct InkStore {
        std::uint32_t generation = 0;
        std::vector<Sample> samples;
    };
    static std::optional<InkStore> ParseInkImage(const std::vector<std::uint8_t>& image);

private:
    UserStores() = default;
    std::int32_t FineCount() const;
    std::int32_t CoarseCount() const;
    std::size_t FineEntryOffset(int index) const;
    void RemoveFineEntry(int index);

    std::int32_t vectorLength_ = 0;
    std::vector<std::uint8_t> fine_;
    std::vector<std::uint8_t> coarse_;
    std::vector<Sample> samples_;
    // The generation the stores were loaded with, and the highest any of their files showed or
    // any save attempt used: each attempt takes a number of its own, so that files of two
    // attempts never make up one set.
    std::uint32_t generation_ = 0;
    std::uint32_t highestSeen_ = 0;
    bool modified_ = false;
    // Some ".new" files of a whole set still wait to be renamed into place.
    bool renamesPending_ = false;
};

} // namespace glyphex
