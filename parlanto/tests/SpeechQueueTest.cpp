/*
 * Fills and drains a SpeechQueue on one thread to check its capacity, order, wrap-around and text
 * limit.
 */
#include "parlanto/SpeechQueue.h"

#include <gtest/gtest.h>

namespace scribo {

TEST(SpeechQueue, HoldsThirtyOneItemsInOrderAndDropsTheNext) {
    SpeechQueue queue;
    // The speed doubles as a serial number, so the loop below can tell the order; the refused item
    // would show up as 99.
    for (int i = 0; i < 31; ++i) EXPECT_TRUE(queue.Enqueue(ITEM_KEY, std::string(1, static_cast<char>('0' + i)), i));
    EXPECT_FALSE(queue.Enqueue(ITEM_KEY, "x", 99));
    for (int i = 0; i < 31; ++i) {
        auto item = queue.Dequeue();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Speed, i);
    }
    EXPECT_FALSE(queue.Dequeue());
    // The indices wrap: the queue keeps working after a full round.
    EXPECT_TRUE(queue.Enqueue(ITEM_CHARS, "ab", 1));
    EXPECT_EQ(queue.Dequeue()->Text, "ab");
}

TEST(SpeechQueue, CutsTextTo255Bytes) {
    SpeechQueue queue;
    queue.Enqueue(ITEM_CHARS, std::string(300, 'a'), 0);
    EXPECT_EQ(queue.Dequeue()->Text.size(), 255u);
}

} // namespace scribo
