/*
 * Splits a GBK byte string into a fixed array of entries and gives them back as codes, as text or
 * by page. SetText sets count_, which bounds every later read of the entries; Rotate reorders the
 * entries but leaves text_ as it was parsed.
 */
#include "recog/TResultArray.h"

#include "platform/Gbk.h"

#include <algorithm>

namespace scribo {

void TResultArray::SetText(std::string_view S) {
    text_ = S;
    // Slots past count_ may still hold an earlier, longer text; InRange keeps them out of reach.
    count_ = 0;
    for (std::size_t i = 0; i < S.size() && count_ < kMaxItems; ++i) {
        Entry& entry = items_[static_cast<std::size_t>(count_++)];
        entry.Lead = static_cast<std::uint8_t>(S[i]);
        entry.Trail = 0;
        if (platform::IsLeadByte(S[i])) {
            // A lead byte at the very end has no trail: it stays a one-byte entry.
            if (i + 1 < S.size()) entry.Trail = static_cast<std::uint8_t>(S[i + 1]);
            ++i;
        }
    }
}

std::uint16_t TResultArray::ItemCode(int I) const {
    if (!InRange(I)) return 0;
    const Entry& entry = items_[static_cast<std::size_t>(I - 1)];
    // The bytes B0 A1 give 0xB0 | 0xA100 = 0xA1B0.
    return static_cast<std::uint16_t>(entry.Lead | (entry.Trail << 8));
}

std::string TResultArray::Item(int I) const {
    if (!InRange(I)) return {};
    const Entry& entry = items_[static_cast<std::size_t>(I - 1)];
    std::string text(1, static_cast<char>(entry.Lead));
    if (entry.Trail != 0) text += static_cast<char>(entry.Trail);
    return text;
}

std::string TResultArray::Items(int first, int last) const {
    std::string text;
    for (int i = first; i <= last; ++i) text += Item(i);
    return text;
}

std::string TResultArray::FirstPage() const { return Items(1, std::min(kPageSize, count_)); }

std::string TResultArray::RestPage() const {
    return count_ <= kPageSize ? std::string() : Items(kPageSize + 1, count_);
}

void TResultArray::Rotate() {
    if (count_ < 2) return;
    // The range ends at count_, not at the array's end, so unused slots cannot move in among the
    // entries.
    std::rotate(items_.begin(), items_.begin() + 1, items_.begin() + count_);
}

} // namespace scribo
