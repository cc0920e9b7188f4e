#pragma once

#include <array>
#include <cstdint>

#include "engine/CoarseList.h"

namespace glyphex {

// The fine candidate list: ascending distance, at most one entry per class, which keeps the
// smallest distance found for it.
class FineList {
public:
    static constexpr int kCapacity = 100;

    explicit FineList(int limit = kCapacity) : limit_(limit) {}

    void Clear() { size_ = 0; }
    int Size() const { return size_; }
    const Candidate& operator[](int i) const { return entries_[i]; }

    // Position of the class in the list, or -1.
    int Find(std::uint16_t cls) const {
        for (int i = 0; i < size_; ++i) {
            if (entries_[i].cls == cls) return i;
        }
        return -1;
    }

    void InsertBest(std::uint16_t cls, std::int32_t distance) {
        if (distance < 0) return;
        int pos = Find(cls);
        if (pos >= 0) {
            if (entries_[pos].distance <= distance) return;
        } else {
            if (size_ == limit_ && distance >= entries_[size_ - 1].distance) return;
            pos = size_ == limit_ ? size_ - 1 : size_++;
        }
        while (pos > 0 && entries_[pos - 1].distance > distance) {
            entries_[pos] = entries_[pos - 1];
            --pos;
        }
        entries_[pos] = Candidate{cls, distance};
    }

private:
    int limit_;
    int size_ = 0;
    std::array<Candidate, kCapacity> entries_{};
};

} // namespace glyphex
