#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scribo {

// The candidates of one character as the candidate windows page them: at most 20 entries,
// numbered from 1, a first page of five and the rest on the second. Entries are GBK characters,
// double-byte or single-byte.
class TResultArray {
public:
    static constexpr int kMaxItems = 20;
    static constexpr int kPageSize = 5;

    // Parses S; characters past the twentieth are ignored.
    void SetText(std::string_view S);
    const std::string& Text() const { return text_; }
    int Count() const { return count_; }

    // Entry I as the engine codes it (lead byte low, trail byte high); 0 outside 1..Count.
    std::uint16_t ItemCode(int I) const;
    // Entry I as text; empty outside 1..Count.
    std::string Item(int I) const;
    std::string FirstPage() const;
    std::string RestPage() const;
    // Moves the first entry to the end.
    void Rotate();

private:
    struct Entry {
        std::uint8_t Lead = 0;
        std::uint8_t Trail = 0; // 0 for a single-byte character
    };

    bool InRange(int I) const { return I >= 1 && I <= count_; }
    std::string Items(int first, int last) const;

    std::array<Entry, kMaxItems> items_{};
    int count_ = 0;
    std::string text_;
};

} // namespace scribo
