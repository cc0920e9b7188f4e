#pragma once

#include <cstdint>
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
// Every change keeps the three consistent; files are written only for stores that changed.
class UserStores {
public:
    static constexpr int kLimit = 500;

    struct Sample {
        std::uint16_t cls = 0;
        std::vector<std::int16_t> ink; // the caller's format, end pair included
    };

    // Loads the stores from their files; a missing file gives an empty store, a file that does
    // not hold a valid store (or a coarse store made for another projection) fails the load.
    // Bytes after a store's last entry are dropped.
    static std::unique_ptr<UserStores> Load(const DictionaryView& dict, const char* finePath, const char* coarsePath,
                                            const char* inkPath);

    // Writes every changed store to its file, replacing the files only once all are written, so
    // that a failure leaves the earlier, consistent set. False when anything failed.
    bool Save(const char* finePath, const char* coarsePath, const char* inkPath) const;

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
    std::vector<std::uint8_t> InkImage() const;
    static std::optional<std::vector<Sample>> ParseInkImage(const std::vector<std::uint8_t>& image);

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
    bool fineModified_ = false;
    bool coarseModified_ = false;
    bool inkModified_ = false;
};

} // namespace glyphex
