#include "pad/Firmware6370.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace scribo {
namespace {

using namespace firmware6370;

// What the emulated tablets encode must be what the driver decodes, whatever the seed: every
// coordinate byte, every key bit and the ends of both ranges.
TEST(Firmware6370, ReportsDecodeToThePenTheyWereEncodedFrom) {
    const Pen pens[] = {
        {0, 0, 0},           // pen away
        {1, 1, 0},           // the corner of a writing area
        {255, 256, 0},       // a carry into the high byte
        {0x1234, 0xABCD, 0}, //
        {65535, 65535, 0},   // the top of the unsigned range
        {0, 0, 0x007},       // the tablet keys
        {0, 0, 0x008},       // auxiliary key 0, in byte 4
        {0, 0, 0x010},       // auxiliary key 1, in byte 5
        {0, 0, 0x800},       // auxiliary key 8
        {512, 700, 0xFFF},   // every key with the pen down
    };
    const std::uint8_t masks[] = {0x00, 0xFF, MaskFromSeed(0x01), MaskFromSeed(0xFE), kMaskRuleByte};
    for (const std::uint8_t mask : masks) {
        for (const Pen& pen : pens) {
            SCOPED_TRACE(::testing::Message()
                         << "mask " << int(mask) << ", pen " << pen.X << "," << pen.Y << " keys " << pen.Buttons);
            Report report = EncodeReport(pen, mask);
            EXPECT_EQ(DecodeReport(report, mask), pen);
        }
    }
}

TEST(Firmware6370, MemoryGivesBackTheAreaItHolds) {
    constexpr std::int16_t kLow = std::numeric_limits<std::int16_t>::min();
    constexpr std::int16_t kHigh = std::numeric_limits<std::int16_t>::max();
    const Area areas[] = {{159, 383, 1356, 1316}, {0, 0, 0, 0}, {kUnset, 300, kUnset, 1300}, {kLow, kHigh, 255, 256}};
    for (const Area& area : areas) EXPECT_EQ(AreaIn(MemoryHolding(area)), area);
    Memory unset;
    unset.fill(0xFF);
    EXPECT_EQ(MemoryHolding(kUnsetArea), unset) << "memory never set reads 0xFF everywhere";
}

} // namespace
} // namespace scribo
