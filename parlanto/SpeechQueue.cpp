/*
 * A ring of slots without a lock: Enqueue advances write_, Dequeue advances read_, and each reads
 * the other's index to detect full or empty.
 */
#include "parlanto/SpeechQueue.h"

namespace scribo {

bool SpeechQueue::Enqueue(int type, std::string_view text, int speed) {
    const int write = write_.load(std::memory_order_relaxed);
    const int next = (write + 1) % kSlots;
    // One slot stays free so that equal indices mean empty: with read 0 and write 31, next is 0
    // and the item is dropped.
    if (next == read_.load(std::memory_order_acquire)) return false;
    auto& slot = slots_[static_cast<std::size_t>(write)];
    slot.Type = type;
    slot.Text.assign(text.substr(0, kMaxText));
    slot.Speed = speed;
    // The item is complete before the reader can see the index move past it.
    write_.store(next, std::memory_order_release);
    return true;
}

std::optional<SpeechItem> SpeechQueue::Dequeue() {
    const int read = read_.load(std::memory_order_relaxed);
    if (read == write_.load(std::memory_order_acquire)) return std::nullopt;
    SpeechItem item = slots_[static_cast<std::size_t>(read)];
    // Released after the copy, so the writer cannot refill the slot while it is being read.
    read_.store((read + 1) % kSlots, std::memory_order_release);
    return item;
}

void SpeechQueue::Clear() {
    read_.store(0);
    write_.store(0);
}

} // namespace scribo
