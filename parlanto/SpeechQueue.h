#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace scribo {

enum ItemType : int { ITEM_KEY = 1, ITEM_CHARS = 2, ITEM_SYMBOLS = 3 };

struct SpeechItem {
    int Type = 0;
    std::string Text; // at most 255 bytes; for ITEM_KEY the key code is the first byte
    int Speed = 0;
};

// The prompt items from the speech control thread (the only writer) to the prompt worker (the
// only reader): 32 slots, so at most 31 items wait; a new item finding it full is dropped.
class SpeechQueue {
public:
    static constexpr int kSlots = 32;
    static constexpr std::size_t kMaxText = 255;

    // False when the item was dropped because the queue is full.
    bool Enqueue(int type, std::string_view text, int speed);
    std::optional<SpeechItem> Dequeue();
    // Only while no reader runs.
    void Clear();
    bool Empty() const { return read_.load() == write_.load(); }

private:
    std::array<SpeechItem, kSlots> slots_;
    std::atomic<int> write_{0};
    std::atomic<int> read_{0};
};

} // namespace scribo
