/*
 * Steps a colour source call by call and compares it with the expected sequence. In rainbow mode
 * one channel moves by 3 per call, and each leg takes 86 calls because its first call repeats the
 * colour that ended the leg before.
 */
#include "ink/render/TMyRGBObject.h"

#include <gtest/gtest.h>

namespace scribo {
namespace {

using platform::Rgb;

TEST(TMyRGBObject, RainbowSweepsOneChannelAtATime) {
    struct Case {
        int call;
        platform::Colour colour;
    };
    const Case cases[] = {
        {1, Rgb(255, 0, 255)},   {2, Rgb(252, 0, 255)}, {86, Rgb(0, 0, 255)},
        {87, Rgb(0, 0, 255)},    {88, Rgb(0, 3, 255)},  {173, Rgb(0, 255, 255)},
        {175, Rgb(0, 255, 249)}, {259, Rgb(0, 255, 0)}, {260, Rgb(3, 255, 0)},
    };
    TMyRGBObject rgb;
    int call = 0;
    for (const Case& c : cases) {
        platform::Colour got = 0;
        // The object and the counter carry over between cases, so the table must be in rising
        // order of call; otherwise got would stay 0.
        while (call < c.call) {
            got = rgb.NextColor();
            ++call;
        }
        EXPECT_EQ(got, c.colour) << "call " << c.call;
    }
}

TEST(TMyRGBObject, WithoutRainbowTheSetColourStays) {
    TMyRGBObject rgb;
    rgb.Rainbow = false;
    rgb.SetColor(Rgb(10, 20, 30));
    EXPECT_EQ(rgb.NextColor(), Rgb(10, 20, 30));
    EXPECT_EQ(rgb.NextColor(), Rgb(10, 20, 30));
    // Reset must undo both settings made above.
    rgb.Reset();
    EXPECT_TRUE(rgb.Rainbow);
    EXPECT_EQ(rgb.NextColor(), Rgb(255, 0, 255));
}

} // namespace
} // namespace scribo
