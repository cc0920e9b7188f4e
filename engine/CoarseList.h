#pragma once

#include <array>
#include <climits>
#include <cstdint>

namespace glyphex {

struct Candidate {
    std::uint16_t cls = 0;
    std::int32_t distance = 0;
};

// The coarse candidate list: ascending distance, at most `limit` entries; among equal distances
// the entry found first stays ahead, and the same class may stand more than once.
class CoarseList {
public:
    static constexpr int kCapacity = 100;

    explicit CoarseList(int limit = kCapacity) : limit_(limit) {}

    void Clear() { size_ = 0; }
    int Size() const { return size_; }
    const Candidate& operator[](int i) const { return entries_[i]; }

    // A full list whose worst entry is not worse than `distance` would drop the new entry anyway.
    bool Rejects(std::int32_t distance) const { return size_ == limit_ && distance >= entries_[size_ - 1].distance; }

    // Distances from here on cannot enter the list.
    std::int32_t Bound() const { return size_ == limit_ ? entries_[size_ - 1].distance : INT32_MAX; }

    void Insert(std::uint16_t cls, std::int32_t distance) {
        if (Rejects(distance)) return;
        int pos = size_ == limit_ ? size_ - 1 : size_;
        while (pos > 0 && entries_[pos - 1].distance > distance) {
            entries_[pos] = entries_[pos - 1];
            --pos;
        }
        entries_[pos] = Candidate{cls, distance};
        if (size_ < limit_) ++size_;
    }

private:
    int limit_;
    int size_ = 0;
    std::array<Candidate, kCapacity> entries_{};
};

} // namespace glyphex
