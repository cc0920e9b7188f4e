/*
 * Checks how TResultArray splits GBK text into candidates and shows them as a first page of five
 * and the rest. Entries are numbered from 1 and at most 20 are kept. Rotate shifts where the pages
 * begin and leaves the numbering and the stored text as they were.
 */
#include "recog/TResultArray.h"
#include "recog/tests/GbkText.h"

#include <gtest/gtest.h>

using namespace scribo;
using scribo::testing::G;

namespace {

TEST(ResultArray, PagesSevenCandidatesAsFiveAndTwo) {
    TResultArray result;
    result.SetText(G("一二三四五六七"));
    EXPECT_EQ(result.Count(), 7);
    EXPECT_EQ(result.FirstPage(), G("一二三四五"));
    EXPECT_EQ(result.RestPage(), G("六七"));

    // The start moves on by one and the pages wrap round the end, so 一 goes from the front of the
    // first page to the end of the second.
    result.Rotate();
    EXPECT_EQ(result.FirstPage(), G("二三四五六"));
    EXPECT_EQ(result.RestPage(), G("七一"));
    EXPECT_EQ(result.Text(), G("一二三四五六七"));
}

TEST(ResultArray, AShortListHasNoSecondPage) {
    TResultArray result;
    result.SetText(G("一二"));
    EXPECT_EQ(result.FirstPage(), G("一二"));
    EXPECT_EQ(result.RestPage(), "");
    result.SetText("");
    EXPECT_EQ(result.Count(), 0);
    EXPECT_EQ(result.FirstPage(), "");
    result.Rotate();
    EXPECT_EQ(result.Count(), 0);
}

TEST(ResultArray, KeepsTwentyOfTwentyFiveCandidates) {
    std::string text;
    for (const char* c : {"零", "一", "二", "三", "四"}) text += G(c);
    TResultArray result;
    result.SetText(text + text + text + text + text);
    EXPECT_EQ(result.Count(), 20);
    // The five characters repeat, so entry 20 closes the fourth round and is 四.
    EXPECT_EQ(result.Item(20), G("四"));
    EXPECT_EQ(result.Item(21), "");
}

TEST(ResultArray, HoldsSingleByteCharactersAsOneByteEntries) {
    TResultArray result;
    const std::string ni = G("你");
    // Five bytes give four entries: one byte, a two-byte pair, one byte, and a lone lead byte.
    result.SetText("a" + ni + "1" + ni.substr(0, 1));
    ASSERT_EQ(result.Count(), 4);
    EXPECT_EQ(result.Item(1), "a");
    EXPECT_EQ(result.ItemCode(1), 'a');
    EXPECT_EQ(result.Item(2), ni);
    EXPECT_EQ(result.ItemCode(2), platform::GbkCode(ni[0], ni[1]));
    EXPECT_EQ(result.Item(3), "1");
    // A lead byte at the very end has no trail byte.
    EXPECT_EQ(result.Item(4), ni.substr(0, 1));
    // Where char is signed the lead byte is negative; the cast gives the value from 0 to 255 that
    // ItemCode returns.
    EXPECT_EQ(result.ItemCode(4), static_cast<unsigned char>(ni[0]));
    EXPECT_EQ(result.FirstPage(), result.Text());
}

TEST(ResultArray, IndicesOutsideTheListGiveNothing) {
    TResultArray result;
    result.SetText(G("一二三"));
    // 0 lies below the first entry and 4 just past the third, while 20 and 21 lie on either side
    // of the capacity.
    for (int i : {-1, 0, 4, 20, 21}) {
        EXPECT_EQ(result.Item(i), "") << i;
        EXPECT_EQ(result.ItemCode(i), 0) << i;
    }
}

} // namespace
