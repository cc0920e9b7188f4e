/*
 * Runs two tablet models against a fake HID device with settable answers, failures and readiness,
 * on a clock that moves only when told to. Opening and memory reads are paced steps that stop at
 * timers, so RunToEnd starts one and jumps from timer to timer until its result is there. For the
 * 6370 the fake writes requests and waits into one trace, which lets a test compare exact order
 * and timing. Opening leaves behind the Mask, the SelfMapping flag and the id. DecodeReport then
 * uses mask and area on reports that TabletReport builds or that are given byte by byte.
 */
#include "pad/Pad_4b4_fef3.h"
#include "pad/Pad_8f2_6370.h"
#include "pad/Firmware6370.h"
#include "platform/fake/ManualClock.h"
#include "testing/FakeHid.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace scribo {
namespace {

using testing::FakeHidDevice;
using Trace = std::vector<std::string>;

// Runs a step to its end on the manual clock, from pause to pause.
template <typename T> T RunToEnd(platform::fake::ManualClock& clock, Paced<T> step) {
    // The completion callback can be empty because the loop polls Done itself.
    step.Start([] {});
    // Each pass fires the next timer. A step that is unfinished with no timer pending would hang
    // the loop for good, so that case throws and fails the test.
    while (!step.Done())
        if (!clock.AdvanceToNextTimer()) throw std::logic_error("the step stopped without a pause to wait for");
    return step.Result();
}

// A 6370 model wired to a fake tablet on the manual clock; every feature call lands in one trace,
// after the time that passed since the call before it ("wait N").
struct Model6370 {
    // Declaration order matters: the tablet takes the address of the trace, the pacer refers to
    // the clock and the model to the pacer. Each must be built before its user and destroyed after
    // it.
    Trace trace;
    platform::fake::ManualClock clock;
    Pacer pacer{clock};
    FakeHidDevice tablet{0x08F2, 0x6370, &trace};
    TPad_8f2_6370 model{pacer};
    Model6370() {
        model.Device = &tablet;
        tablet.TraceWaitsOf(clock);
    }
    template <typename T> T Run(Paced<T> step) { return RunToEnd(clock, std::move(step)); }
    void Open() { Run(model.Open()); }
};

// One scripted run of ReadMemory: which calls go wrong, whether bytes come back, and the exact
// calls and waits expected.
struct MemoryReadCase {
    const char* name;
    // Calls are numbered from 1 over the life of the fake, sets and gets separately, and retries
    // count too. For example failingSets {1, 2} fails the first request and its retry, while a
    // stale get succeeds but returns an answer that differs from the next one.
    std::set<int> failingSets, failingGets, staleGets;
    bool succeeds;
    Trace trace;
};

TEST(Pad6370, MemoryReadRetriesEachStepOnceAndAsksAThirdTimeWhenAnswersDisagree) {
    // The second byte of a request is 0x20 plus the byte count and the third is the start address,
    // so 24 04 asks for four bytes from address 4.
    const Trace req = {"set 02 24 04"}, get = {"get"}, pause = {"wait 100"};
    auto cat = [](std::initializer_list<Trace> parts) {
        Trace t;
        for (const auto& p : parts) t.insert(t.end(), p.begin(), p.end());
        return t;
    };
    // A normal read is two full exchanges whose answers must agree. A failed call is repeated once
    // after a pause, and a second failure ends the read. When the answers differ a third exchange
    // follows at once, without a pause before its request, and a failure there ends the read
    // immediately.
    const MemoryReadCase cases[] = {
        {"two agreeing answers", {}, {}, {}, true, cat({req, pause, get, pause, req, pause, get})},
        {"request retried", {1}, {}, {}, true, cat({req, pause, req, pause, get, pause, req, pause, get})},
        {"request fails twice", {1, 2}, {}, {}, false, cat({req, pause, req})},
        {"answer retried", {}, {1}, {}, true, cat({req, pause, get, pause, get, pause, req, pause, get})},
        {"second answer fails twice",
         {},
         {2, 3},
         {},
         false,
         cat({req, pause, get, pause, req, pause, get, pause, get})},
        {"disagreeing answers", {}, {}, {1}, true, cat({req, pause, get, pause, req, pause, get, req, pause, get})},
        {"third exchange has no retry", {3}, {}, {1}, false, cat({req, pause, get, pause, req, pause, get, req})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model6370 m;
        // Each edge is two bytes, low byte first, in the order left, top, right, bottom. Address 4
        // therefore starts at right, and 0x333, 0x444 must read back as 33 03 44 04.
        m.tablet.SetArea(0x111, 0x222, 0x333, 0x444);
        m.tablet.failingSets = c.failingSets;
        m.tablet.failingGets = c.failingGets;
        m.tablet.staleGets = c.staleGets;
        const auto bytes = m.Run(m.model.ReadMemory(4, 4));
        EXPECT_EQ(m.trace, c.trace);
        if (c.succeeds)
            EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x33, 0x03, 0x44, 0x04}));
        else
            EXPECT_TRUE(bytes.empty());
    }
}

// Nine bytes from address 1 become a request for seven, 0x20 + 7 = 0x27. A count of zero returns
// an empty result without touching the tablet.
TEST(Pad6370, MemoryReadCountIsCutToSevenAndZeroAsksNothing) {
    Model6370 m;
    EXPECT_TRUE(m.Run(m.model.ReadMemory(0, 0)).empty());
    EXPECT_TRUE(m.trace.empty());
    EXPECT_EQ(m.Run(m.model.ReadMemory(1, 9)).size(), 7u);
    EXPECT_EQ(m.trace.front(), "set 02 27 01");
}

// Edges as stored in the tablet, where -1 stands for one that was never set, and whether opening
// should accept them.
struct AreaCase {
    const char* name;
    int left, top, right, bottom;
    bool valid;
};

// The limit is inclusive and applies to both directions: 300 - 200 = 100 passes and 299 - 200 = 99
// does not. Acceptance shows in SelfMapping and in the id, which is "Stop" without a usable area.
TEST(Pad6370, StoredAreaIsUsedOnlyWhenSetAndAtLeastHundredUnitsWide) {
    const AreaCase cases[] = {
        {"exactly 100 wide and high", 200, 300, 300, 400, true},
        {"typical", 159, 383, 1356, 1316, true},
        {"99 wide", 200, 300, 299, 400, false},
        {"99 high", 200, 300, 300, 399, false},
        {"left unset", -1, 300, 1300, 1300, false},
        {"top unset", 200, -1, 1300, 1300, false},
        {"right unset", 200, 300, -1, 1300, false},
        {"bottom unset", 200, 300, 1300, -1, false},
        {"reversed", 1300, 1300, 200, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model6370 m;
        m.tablet.SetArea(c.left, c.top, c.right, c.bottom);
        m.Open();
        EXPECT_EQ(m.model.SelfMapping, c.valid);
        EXPECT_EQ(m.model.GetId(), c.valid ? "1267_0701" : "Stop");
        EXPECT_NE(m.tablet.lastSeed, -1) << "a seed is sent whatever the area";
    }
}

TEST(Pad6370, FailedMemoryReadMeansNoStoredArea) {
    Model6370 m;
    m.tablet.SetArea(100, 100, 1000, 1000);
    // The first read uses up sets 1 and 2, one for each of its two agreeing exchanges, so the
    // second read begins at set 3.
    m.tablet.failingSets = {3, 4}; // the second read's first request and its retry
    m.Open();
    EXPECT_FALSE(m.model.SelfMapping);
    EXPECT_EQ(m.model.GetId(), "Stop");
}

TEST(Pad6370, TabletNeverReadyIsOpenedWithoutAreaOrSeed) {
    Model6370 m;
    m.tablet.SetArea(100, 100, 1000, 1000);
    // Zero means the fake never reports ready, whatever the number of reads.
    m.tablet.readyFromRead = 0;
    m.Open();
    EXPECT_EQ(m.tablet.readyReads, 12);
    // Twelve asks have only eleven pauses between them; no time is spent waiting after the last
    // one.
    EXPECT_EQ(std::count(m.trace.begin(), m.trace.end(), "wait 50"), 11);
    EXPECT_EQ(m.tablet.sets + m.tablet.gets, 0);
    EXPECT_EQ(m.model.Mask, 0);
    EXPECT_EQ(m.model.GetId(), "Stop");
}

TEST(Pad6370, ReadyOnThirdReadThenReadsAreaAndSeeds) {
    Model6370 m;
    m.tablet.readyFromRead = 3;
    m.tablet.SetArea(100, 100, 1000, 1000);
    m.Open();
    EXPECT_EQ(m.tablet.readyReads, 3);
    EXPECT_TRUE(m.model.SelfMapping);
    ASSERT_GE(m.tablet.lastSeed, 1);
    EXPECT_LE(m.tablet.lastSeed, 254);
    // The mask must follow from the seed the tablet actually received, otherwise later reports
    // would be unscrambled wrongly.
    EXPECT_EQ(m.model.Mask, firmware6370::MaskFromSeed(static_cast<std::uint8_t>(m.tablet.lastSeed)));
}

// The whole opening as the tablet sees it: the requests in their order, each pause a step of the
// clock. Open returns at its first pause and the rest runs as the clock moves, so the thread that
// opens a tablet never sleeps.
TEST(Pad6370, OpeningPausesOnTheClockBetweenRequestsAndNeverBlocks) {
    Model6370 m;
    m.tablet.readyFromRead = 2;
    m.tablet.SetArea(100, 100, 1000, 1000);
    // Started by hand instead of through Run, so that the state between two pauses can be
    // examined.
    Paced<> opening = m.model.Open();
    bool done = false;
    opening.Start([&] { done = true; });
    EXPECT_EQ(m.trace, Trace{"ready?"});
    EXPECT_EQ(m.clock.ActiveTimerCount(), 1);
    // One millisecond short of the 50 ms pause, so nothing new may have been asked yet. The rest
    // of the pause still shows as a single "wait 50", since waits are summed up to the next call.
    m.clock.Advance(49);
    EXPECT_EQ(m.trace.size(), 1u);
    while (!done && m.clock.AdvanceToNextTimer()) {}
    ASSERT_TRUE(done);

    Trace want = {"ready?", "wait 50", "ready?"};
    // Address 0 holds left and top, address 4 right and bottom. Each read has three pauses, and no
    // pause separates the two reads.
    for (const char* address : {"00", "04"}) {
        const std::string request = std::string("set 02 24 ") + address;
        want.insert(want.end(), {request, "wait 100", "get", "wait 100", request, "wait 100", "get"});
    }
    // The extra entry is the seed request. It is compared apart from the rest, by its first nine
    // characters, because the seed value is not fixed. This check also guards the back() and end()
    // - 1 below.
    ASSERT_EQ(m.trace.size(), want.size() + 1);
    EXPECT_EQ(Trace(m.trace.begin(), m.trace.end() - 1), want);
    EXPECT_EQ(m.trace.back().substr(0, 9), "set 02 19") << "the seed comes last";
    // One pause of 50 ms for readiness and three of 100 ms in each of the two reads, 650 ms in
    // all; the seed adds none.
    EXPECT_EQ(m.clock.NowMs(), 50 + 6 * 100);
    EXPECT_EQ(m.clock.ActiveTimerCount(), 0);
    EXPECT_TRUE(m.model.SelfMapping);
}

TEST(Pad6370, ReopeningForgetsTheEarlierSession) {
    Model6370 m;
    m.tablet.SetArea(100, 100, 1000, 1000);
    m.Open();
    ASSERT_TRUE(m.model.SelfMapping);
    // The first opening must succeed before this changes, so that there is an area and a mask to
    // forget.
    m.tablet.readyFromRead = 0; // the next tablet never gets ready
    m.tablet.readyReads = 0;
    m.Open();
    EXPECT_FALSE(m.model.SelfMapping);
    EXPECT_EQ(m.model.Mask, 0);
    EXPECT_EQ(m.model.GetId(), "Stop");
}

TEST(Pad6370, FailedSeedKeepsTheMaskTheTabletStillUses) {
    Model6370 m;
    m.Open();
    const auto mask = m.model.Mask;
    // Set numbers keep counting from the opening, so the next call is sets + 1. Only that one
    // fails, so a second attempt inside SendSeed would succeed and break the expectation below.
    m.tablet.failingSets = {m.tablet.sets + 1};
    EXPECT_FALSE(m.model.SendSeed());
    EXPECT_EQ(m.model.Mask, mask);
}

// A report as the tablet sends it: coordinates, key bytes, scrambled with the mask.
std::array<std::uint8_t, 12> TabletReport(int x, int y, std::uint8_t keys, std::uint8_t aux, std::uint8_t mask) {
    std::array<std::uint8_t, 12> r{static_cast<std::uint8_t>(x),
                                   static_cast<std::uint8_t>(x >> 8),
                                   static_cast<std::uint8_t>(y),
                                   static_cast<std::uint8_t>(y >> 8),
                                   keys,
                                   aux};
    firmware6370::Scramble(r, mask);
    return r;
}

// Raw report values and what DecodeReport should make of them with the area 200, 300, 300, 400.
struct DecodeCase {
    const char* name;
    int x, y;
    std::uint8_t keys, aux;
    int wantX, wantY, wantButtons;
};

TEST(Pad6370, DecodesScrambledReportsAndMapsWithTheStoredArea) {
    // Mapping stretches the area to 0..1024: x 250 gives (250 - 200) * 1024 / 100 = 512. If either
    // coordinate is zero, both pass through raw. Key bits 0 to 2 keep their place, bit 4 becomes
    // 0x008, and the aux byte moves up four bits; 0xE8 covers the key bits that must have no
    // effect.
    const DecodeCase cases[] = {
        {"right edge maps to 1024", 300, 400, 0, 0, 1024, 1024, 0},
        {"left/top edge maps to 0", 200, 300, 0, 0, 0, 0, 0},
        {"outside is clamped", 100, 900, 0, 0, 0, 1024, 0},
        {"middle", 250, 350, 0, 0, 512, 512, 0},
        {"x zero passes unmapped", 0, 350, 0, 0, 0, 350, 0},
        {"y zero passes unmapped", 250, 0, 0, 0, 250, 0, 0},
        {"tablet keys", 0, 0, 0x07, 0, 0, 0, 0x007},
        {"aux key 0 and ignored bits", 0, 0, 0xE8 | 0x10, 0, 0, 0, 0x008},
        {"aux keys 1 to 8", 0, 0, 0, 0xFF, 0, 0, 0xFF0},
    };
    Model6370 m;
    m.tablet.SetArea(200, 300, 300, 400);
    m.Open();
    m.model.Active = true;
    // With a zero mask the reports would be plain, and the cases would pass without proving any
    // unscrambling.
    ASSERT_NE(m.model.Mask, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto report = TabletReport(c.x, c.y, c.keys, c.aux, m.model.Mask);
        int x = -1, y = -1, buttons = -1;
        m.model.DecodeReport(x, y, report, buttons);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
        EXPECT_EQ(buttons, c.wantButtons);
    }
}

// Worked out by hand from the firmware's rule (nibbles of the seed exchanged, then exclusive-or
// with 0x5A; byte i of a report flips the bits of the mask that its position constant keeps), so
// that a change of either constant or of the rule cannot go unnoticed.
TEST(Pad6370, ScramblingMatchesHandWorkedVectors) {
    // Seed 0x12 becomes 0x21, and 0x21 ^ 0x5A = 0x7B. Seed 0xA5 becomes 0x5A and so gives the mask
    // 0, which scrambles nothing.
    const std::pair<std::uint8_t, std::uint8_t> seedToMask[] = {
        {0x01, 0x4A}, {0x12, 0x7B}, {0x80, 0x52}, {0xA5, 0x00}, {0xFE, 0xB5}};
    for (auto [seed, mask] : seedToMask) EXPECT_EQ(firmware6370::MaskFromSeed(seed), mask) << int(seed);

    struct Case {
        std::uint8_t mask;
        std::array<std::uint8_t, 7> report;
        int x, y, buttons;
    };
    // In the first case x 564 is 0x0234. Its low byte 0x34 arrives as 0x15, a difference of 0x21,
    // which lies wholly within the mask 0x7B.
    const Case cases[] = {
        // seed 0x12: x 564, y 801, select key, aux key 1
        {0x7B, {0x15, 0x3A, 0x33, 0x6A, 0x11, 0x42, 0x00}, 564, 801, 0x012},
        // seed 0xFE: x 1500, y 0, delete, switch and aux key 0, aux key 8
        {0xB5, {0x79, 0x31, 0x94, 0x21, 0x00, 0x01, 0x00}, 1500, 0, 0x80D},
    };
    for (const auto& c : cases) {
        Model6370 m;
        m.model.Active = true;
        // The mask is set directly and the tablet is never opened, so no area is loaded and the
        // expected coordinates are raw.
        m.model.Mask = c.mask;
        std::array<std::uint8_t, 12> data{};
        std::copy(c.report.begin(), c.report.end(), data.begin());
        int x = -1, y = -1, buttons = -1;
        m.model.DecodeReport(x, y, data, buttons);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(buttons, c.buttons);
    }
}

// The never-ready tablet leaves Mask at 0 and no area, so 1234 and 567 must come through
// unchanged. The inactive call goes first because its outputs must still hold their starting -1.
TEST(Pad6370, WithoutSeedReportsAreTakenAsTheyArriveAndInactiveModelDecodesNothing) {
    Model6370 m;
    m.tablet.readyFromRead = 0;
    m.Open();
    auto report = TabletReport(1234, 567, 0x02, 0, 0);
    int x = -1, y = -1, buttons = -1;
    m.model.DecodeReport(x, y, report, buttons);
    EXPECT_EQ(x, -1) << "inactive";
    m.model.Active = true;
    m.model.DecodeReport(x, y, report, buttons);
    EXPECT_EQ(x, 1234);
    EXPECT_EQ(y, 567);
    EXPECT_EQ(buttons, 2);
}

TEST(PadFef3, DecodesPlainReportsWithTabletKeysOnly) {
    platform::fake::ManualClock clock;
    Pacer pacer{clock};
    TPad_4b4_fef3 model{pacer};
    // Both key bytes are full, yet only the low three bits of the first may count, giving 7.
    // Neither opening nor setting Active is needed for this model to decode.
    std::array<std::uint8_t, 12> report{0x10, 0x02, 0x20, 0x03, 0xFF, 0xFF};
    int x = 0, y = 0, buttons = 0;
    model.DecodeReport(x, y, report, buttons);
    EXPECT_EQ(x, 0x210);
    EXPECT_EQ(y, 0x320);
    EXPECT_EQ(buttons, 7);
}

TEST(PadFef3, IdIsNeverEmptyNorTheSelfMappingId) {
    // The second name equals the id the 6370 model reports when it has a stored area. This model
    // must not pass it on, even if the tablet calls itself that, and an empty name must still
    // yield an id.
    for (const char* product : {"", "1267_0701", "Pen Pad"}) {
        SCOPED_TRACE(product);
        FakeHidDevice tablet{0x04B4, 0xFEF3};
        tablet.readyFromRead = 0;
        tablet.product = product;
        platform::fake::ManualClock clock;
        Pacer pacer{clock};
        TPad_4b4_fef3 model{pacer};
        model.Device = &tablet;
        RunToEnd(clock, model.Open());
        EXPECT_FALSE(model.GetId().empty());
        EXPECT_NE(model.GetId(), "1267_0701");
        EXPECT_EQ(tablet.readyReads, 12);
    }
}

} // namespace
} // namespace scribo
