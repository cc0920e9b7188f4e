#include "pad/PadController.h"
#include "platform/virtualhid/ChainedHidDeviceController.h"
#include "pad/Firmware6370.h"
#include "pad/Pad_8f2_6370.h"
#include "platform/fake/ManualClock.h"
#include "testing/FakeHid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scribo {
namespace {

using testing::FakeHidController;
using testing::FakeHidDevice;

struct Point {
    int x, y, state;
    friend bool operator==(const Point&, const Point&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Point& p) {
        return os << "(" << p.x << "," << p.y << " s" << p.state << ")";
    }
};

std::unique_ptr<FakeHidDevice> Fef3() { return std::make_unique<FakeHidDevice>(0x04B4, 0xFEF3); }
std::unique_ptr<FakeHidDevice> Tablet6370(bool withArea) {
    auto d = std::make_unique<FakeHidDevice>(0x08F2, 0x6370);
    if (withArea) d->SetArea(200, 300, 1224, 1324);
    return d;
}

// A controller over a fake HID component that records every point and attach change. The fake
// tablets answer at once unless told otherwise; the pauses of those that do not run on the clock.
struct Rig {
    platform::fake::ManualClock clock;
    FakeHidController* hid;
    std::unique_ptr<TPadController> pad;
    std::vector<Point> points;
    std::vector<bool> attach;

    explicit Rig(std::unique_ptr<FakeHidDevice> pluggedAtStart = nullptr) {
        auto fake = std::make_unique<FakeHidController>();
        hid = fake.get();
        if (pluggedAtStart) fake->Plug(std::move(pluggedAtStart));
        pad = std::make_unique<TPadController>(std::move(fake), clock);
        pad->OnPoint = [this](TPadController&, int x, int y, int s) { points.push_back({x, y, s}); };
        pad->SetAttachHandler([this](TPadController&, bool v) { attach.push_back(v); });
    }
    FakeHidDevice& Plug(std::unique_ptr<FakeHidDevice> d) { return hid->Plug(std::move(d)); }
};

// fef3 report bytes: plain coordinates and the key byte.
std::vector<std::uint8_t> Plain(int x, int y, std::uint8_t keys = 0) {
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(y),
            static_cast<std::uint8_t>(y >> 8), keys};
}

TEST(PadController, TabletPluggedBeforeCreationIsClaimedAtOnce) {
    Rig rig(Tablet6370(true));
    EXPECT_TRUE(rig.pad->Attached());
    EXPECT_EQ(rig.attach, std::vector<bool>{true});
    EXPECT_EQ(rig.pad->GetIdString(), "1267_0701");
}

TEST(PadController, IdStringFollowsTheModelAndTheStoredArea) {
    struct Case {
        const char* name;
        std::unique_ptr<FakeHidDevice> device;
        std::string id;
    };
    Case cases[] = {
        {"6370 with area", Tablet6370(true), "1267_0701"},
        {"6370 without area", Tablet6370(false), "Stop"},
        {"fef3", Fef3(), "4b4_fef3 Pad"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        EXPECT_EQ(rig.pad->GetIdString(), "");
        rig.Plug(std::move(c.device));
        EXPECT_EQ(rig.pad->GetIdString(), c.id);
        EXPECT_EQ(rig.attach, (std::vector<bool>{false, true}));
    }
}

TEST(PadController, UnknownDevicesAndASecondTabletAreIgnored) {
    Rig rig;
    auto& mouse = rig.Plug(std::make_unique<FakeHidDevice>(0x046D, 0xC077));
    EXPECT_FALSE(rig.pad->Attached());
    EXPECT_EQ(mouse.readyReads + mouse.sets, 0);
    auto& first = rig.Plug(Fef3());
    auto& second = rig.Plug(Tablet6370(true));
    EXPECT_TRUE(rig.hid->IsCheckedOut(first));
    EXPECT_FALSE(rig.hid->IsCheckedOut(second));
    EXPECT_EQ(second.readyReads, 0) << "not even opened";
    EXPECT_EQ(rig.pad->GetIdString(), "4b4_fef3 Pad");

    rig.hid->Unplug(second); // not ours: nothing happens
    EXPECT_TRUE(rig.pad->Attached());
}

TEST(PadController, DeviceThatCannotBeClaimedLeavesTheControllerDetached) {
    Rig rig;
    rig.hid->refuseCheckOut = true;
    rig.Plug(Fef3());
    EXPECT_FALSE(rig.pad->Attached());
    EXPECT_EQ(rig.pad->GetIdString(), "");
    EXPECT_EQ(rig.attach, std::vector<bool>{false});

    rig.hid->refuseCheckOut = false;
    rig.Plug(Fef3()); // the next device change tries again
    EXPECT_TRUE(rig.pad->Attached());
}

TEST(PadController, UnplugDetachesAndAnotherTabletCanAttach) {
    Rig rig;
    auto& first = rig.Plug(Tablet6370(true));
    rig.hid->Unplug(first);
    EXPECT_FALSE(rig.pad->Attached());
    EXPECT_EQ(rig.pad->GetIdString(), "");
    for (const auto& m : rig.pad->Models()) {
        EXPECT_FALSE(m->Active);
        EXPECT_EQ(m->Device, nullptr);
    }
    auto& second = rig.Plug(Fef3());
    EXPECT_TRUE(rig.hid->IsCheckedOut(second));
    EXPECT_EQ(rig.attach, (std::vector<bool>{false, true, false, true}));
}

// The writing pad's tablet stands in for a real one (the second half of a chain): it is held only
// while no tablet is, gives way to a tablet plugged in, and serves in the tablets' place while
// they are set aside. A tablet that cannot be claimed leaves it in use, and is not tried again at
// every device change.
TEST(PadController, AStandInServesOnlyWhileNoTabletDoes) {
    auto tablets = std::make_unique<FakeHidController>();
    auto standIns = std::make_unique<FakeHidController>();
    FakeHidController& usb = *tablets;
    FakeHidController& local = *standIns;
    FakeHidDevice& pad = local.Plug(Tablet6370(true));
    platform::fake::ManualClock clock;
    TPadController controller(
        std::make_unique<platform::virtualhid::ChainedHidDeviceController>(std::move(tablets), std::move(standIns)),
        clock);
    std::vector<bool> attach;
    controller.SetAttachHandler([&](TPadController&, bool value) { attach.push_back(value); });
    const auto holds = [&](const FakeHidDevice& device) {
        return controller.Attached() && (usb.IsCheckedOut(device) || local.IsCheckedOut(device));
    };
    ASSERT_TRUE(holds(pad));
    EXPECT_TRUE(controller.OnStandIn());
    EXPECT_TRUE(controller.HasStandIn());

    FakeHidDevice& tablet = usb.Plug(Tablet6370(false));
    EXPECT_TRUE(holds(tablet));
    EXPECT_FALSE(local.IsCheckedOut(pad));
    EXPECT_FALSE(controller.OnStandIn());
    EXPECT_EQ(attach, (std::vector<bool>{true, false, true}));

    controller.SetTabletsAside(true);
    EXPECT_TRUE(holds(pad));
    EXPECT_FALSE(usb.IsCheckedOut(tablet)) << "a tablet set aside is given back";
    FakeHidDevice& other = usb.Plug(Fef3()); // left alone too
    EXPECT_TRUE(holds(pad));
    EXPECT_EQ(attach, (std::vector<bool>{true, false, true, false, true}));

    controller.SetTabletsAside(false);
    EXPECT_TRUE(holds(tablet));
    usb.Unplug(tablet);
    EXPECT_TRUE(holds(other));
    usb.Unplug(other);
    EXPECT_TRUE(holds(pad));

    usb.refuseCheckOut = true;
    usb.Plug(Fef3());
    EXPECT_TRUE(holds(pad));
    attach.clear();
    usb.Plug(std::make_unique<FakeHidDevice>(0x046D, 0xC077)); // a mouse: the tablet is not tried again
    EXPECT_TRUE(holds(pad));
    EXPECT_TRUE(attach.empty());
}

std::unique_ptr<FakeHidDevice> Slow(std::unique_ptr<FakeHidDevice> device) {
    device->answersAtOnce = false;
    return device;
}

// A tablet that needs pauses replaces the stand-in once its handshake is over. The stand-in lets go
// when the tablet comes, and is back when the tablet is not taken after all: refused at the end of
// its handshake, or set aside in the middle of it.
TEST(PadController, StandInComesBackWhenTheTabletReplacingItIsNotTaken) {
    enum class End { Claimed, Refused, SetAside };
    for (const End end : {End::Claimed, End::Refused, End::SetAside}) {
        SCOPED_TRACE("end " + std::to_string(static_cast<int>(end)));
        auto tablets = std::make_unique<FakeHidController>();
        auto standIns = std::make_unique<FakeHidController>();
        FakeHidController& usb = *tablets;
        FakeHidController& local = *standIns;
        FakeHidDevice& pad = local.Plug(Tablet6370(true));
        platform::fake::ManualClock clock;
        TPadController controller(
            std::make_unique<platform::virtualhid::ChainedHidDeviceController>(std::move(tablets), std::move(standIns)),
            clock);
        auto slow = Slow(Tablet6370(true));
        slow->refusesCheckOut = end == End::Refused;
        FakeHidDevice& tablet = usb.Plug(std::move(slow));
        EXPECT_TRUE(controller.Opening());
        EXPECT_FALSE(controller.Attached());
        EXPECT_FALSE(local.IsCheckedOut(pad));

        clock.Advance(300);
        if (end == End::SetAside) controller.SetTabletsAside(true);
        clock.Advance(300);
        EXPECT_FALSE(controller.Opening());
        EXPECT_TRUE(controller.Attached());
        EXPECT_EQ(usb.IsCheckedOut(tablet), end == End::Claimed);
        EXPECT_EQ(local.IsCheckedOut(pad), end != End::Claimed);
        EXPECT_EQ(controller.OnStandIn(), end != End::Claimed);
        EXPECT_EQ(clock.ActiveTimerCount(), 0);
    }
}

// A tablet is opened between the events of the thread: the attach comes when its handshake has
// paused its full time on the clock (ready at once, then two memory reads of three 100 ms pauses
// each), not during the device change that found it.
TEST(PadController, TabletThatNeedsPausesAttachesWhenItsHandshakeIsOver) {
    Rig rig;
    int settled = 0;
    rig.pad->WhenSettled([&] { ++settled; });
    EXPECT_EQ(settled, 1) << "nothing was being opened";

    rig.Plug(Slow(Tablet6370(true)));
    EXPECT_TRUE(rig.pad->Opening());
    rig.pad->WhenSettled([&] { ++settled; });
    EXPECT_EQ(rig.attach, std::vector<bool>{false});
    rig.clock.Advance(599);
    EXPECT_FALSE(rig.pad->Attached());
    rig.clock.Advance(1);
    EXPECT_TRUE(rig.pad->Attached());
    EXPECT_FALSE(rig.pad->Opening());
    EXPECT_EQ(rig.pad->GetIdString(), "1267_0701");
    EXPECT_EQ(rig.attach, (std::vector<bool>{false, true}));
    EXPECT_EQ(settled, 2);
    EXPECT_EQ(rig.clock.ActiveTimerCount(), 0);
}

// The device being opened may go before its handshake is over: the handshake stops without a
// further word to it (the sanitizer sees any), and the next tablet is opened from the start.
TEST(PadController, TabletUnpluggedWhileOpeningIsForgottenAndTheNextIsOpened) {
    Rig rig;
    auto& first = rig.Plug(Slow(Tablet6370(true)));
    rig.clock.Advance(250);
    auto& other = rig.Plug(Slow(Fef3()));
    EXPECT_EQ(other.readyReads, 0) << "waits for the one being opened";
    rig.hid->Unplug(first);
    EXPECT_EQ(other.readyReads, 1);
    rig.clock.Advance(1000);
    EXPECT_TRUE(rig.hid->IsCheckedOut(other));
    EXPECT_EQ(rig.pad->GetIdString(), "4b4_fef3 Pad");
    EXPECT_EQ(rig.attach, (std::vector<bool>{false, true}));
}

// A tablet that cannot be claimed (no permission, say) hands over to the next device of the same
// change, as the writing pad takes over from a tablet the user may not open; with none left the
// controller settles detached.
TEST(PadController, DeviceRefusedAfterItsHandshakeHandsOverToTheNext) {
    for (const bool otherPlugged : {true, false}) {
        SCOPED_TRACE(otherPlugged ? "another device" : "no other device");
        auto refused = Slow(Tablet6370(true));
        refused->refusesCheckOut = true;
        Rig rig(std::move(refused));
        if (otherPlugged) rig.Plug(Fef3());
        int settled = 0;
        rig.pad->WhenSettled([&] { ++settled; });
        EXPECT_EQ(settled, 0);
        rig.clock.Advance(600);
        EXPECT_EQ(settled, 1);
        EXPECT_EQ(rig.pad->Attached(), otherPlugged);
        EXPECT_EQ(rig.pad->GetIdString(), otherPlugged ? "4b4_fef3 Pad" : "");
        EXPECT_EQ(rig.pad->Models()[0]->Device, nullptr);
    }
}

TEST(PadController, SetSeedSeedsOnlyAnAttached6370) {
    Rig rig;
    EXPECT_TRUE(rig.pad->SetSeed());
    auto& plain = rig.Plug(Fef3());
    EXPECT_TRUE(rig.pad->SetSeed());
    EXPECT_EQ(plain.sets, 0);
    rig.hid->Unplug(plain);

    auto& scrambled = rig.Plug(Tablet6370(false));
    const int setsAfterOpen = scrambled.sets;
    EXPECT_TRUE(rig.pad->SetSeed());
    EXPECT_EQ(scrambled.sets, setsAfterOpen + 1);
    scrambled.failingSets = {scrambled.sets + 1};
    EXPECT_FALSE(rig.pad->SetSeed());
}

struct StreamCase {
    const char* name;
    std::vector<std::vector<std::uint8_t>> reports;
    std::vector<Point> points;
};

TEST(PadController, PointsArriveOneReportLateWithPenUpAndWithoutStraySamples) {
    const StreamCase cases[] = {
        {"stroke ends with a pen-up point",
         {Plain(0, 0), Plain(10, 20), Plain(11, 21), Plain(12, 22), Plain(0, 0), Plain(0, 0)},
         {{0, 0, 0}, {0, 0, 0}, {10, 20, 0}, {11, 21, 0}, {12, 22, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"single touching sample is never delivered",
         {Plain(0, 0), Plain(50, 60), Plain(0, 0), Plain(0, 0)},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"two samples make a stroke",
         {Plain(50, 60), Plain(51, 61), Plain(0, 0)},
         {{0, 0, 0}, {50, 60, 0}, {51, 61, 0}, {0, 0, 0}}},
        {"sample with one zero coordinate still touches",
         {Plain(0, 60), Plain(5, 61), Plain(0, 0)},
         {{0, 0, 0}, {0, 60, 0}, {5, 61, 0}, {0, 0, 0}}},
        {"select key pressed and released with the pen away",
         {Plain(0, 0, 0x02), Plain(0, 0, 0x00)},
         {{0, 0, 2}, {0, 0, 4}}},
        {"state goes with the previous point",
         {Plain(10, 20), Plain(11, 21, 0x01), Plain(12, 22, 0x01), Plain(0, 0)},
         {{0, 0, 0}, {10, 20, 8}, {11, 21, 0}, {12, 22, 16}, {0, 0, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto& tablet = rig.Plug(Fef3());
        for (const auto& r : c.reports) rig.hid->Report(tablet, r);
        EXPECT_EQ(rig.points, c.points);
    }
}

TEST(PadController, StateCodesCombineTabletKeysAndReportOneAuxKey) {
    struct Case {
        const char* name;
        std::uint8_t keys, aux; // 6370 report bytes 4 and 5
        int state;
    };
    const Case steps[] = {
        {"select and delete together", 0x03, 0x00, 2 | 8},
        {"switch pressed, select released", 0x05, 0x00, 32 | 4},
        {"all released", 0x00, 0x00, 16 | 64},
        {"aux 0 pressed", 0x10, 0x00, 256},
        {"aux 0 released", 0x00, 0x00, 257},
        {"aux 8 pressed", 0x00, 0x80, 272},
        {"aux 1 pressed too: only the lowest change", 0x00, 0x81, 258},
        {"aux 1 and 8 released: the lowest", 0x00, 0x00, 259},
        {"aux 0 with switch: switch only", 0x14, 0x00, 32},
        {"aux 0 released alone", 0x04, 0x00, 257},
        {"no change", 0x04, 0x00, 0},
        {"ignored bits only", 0xEC, 0x00, 0},
    };
    Rig rig;
    auto& tablet = rig.Plug(Tablet6370(false));
    auto* model = static_cast<TPad_8f2_6370*>(rig.pad->Models()[0].get());
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        std::vector<std::uint8_t> r{0, 0, 0, 0, s.keys, s.aux, 0};
        firmware6370::Scramble(r, model->Mask);
        rig.points.clear();
        rig.hid->Report(tablet, r);
        ASSERT_EQ(rig.points.size(), 1u);
        EXPECT_EQ(rig.points[0].state, s.state);
    }
}

TEST(PadController, ReattachedTabletStartsWithThePenAwayAndNoKeyHeld) {
    Rig rig;
    auto& first = rig.Plug(Fef3());
    rig.hid->Report(first, Plain(10, 20, 0x01));
    rig.hid->Report(first, Plain(30, 40, 0x01)); // unplugged with the pen down and delete held
    rig.hid->Unplug(first);
    auto& second = rig.Plug(Fef3());
    rig.points.clear();
    rig.hid->Report(second, Plain(0, 0));
    rig.hid->Report(second, Plain(50, 60)); // a lone sample after the re-plug is still filtered
    rig.hid->Report(second, Plain(0, 0));
    EXPECT_EQ(rig.points, (std::vector<Point>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST(PadController, ReportsOfTheWrongLengthOrIdAreRefusedAndCounted) {
    Rig rig;
    auto& tablet = rig.Plug(Tablet6370(false));
    auto* model = static_cast<TPad_8f2_6370*>(rig.pad->Models()[0].get());
    auto send = [&](int x, int y, std::uint8_t keys, std::size_t size = 7, std::uint8_t id = 1) {
        std::vector<std::uint8_t> r{static_cast<std::uint8_t>(x),
                                    static_cast<std::uint8_t>(x >> 8),
                                    static_cast<std::uint8_t>(y),
                                    static_cast<std::uint8_t>(y >> 8),
                                    keys,
                                    0,
                                    0};
        firmware6370::Scramble(r, model->Mask);
        r.resize(size, 0x5C);
        rig.hid->Report(tablet, r, id);
    };
    send(300, 400, 0);
    send(301, 401, 0);
    for (int i = 0; i < 3; ++i) send(0, 0, 0, 1); // one-byte reports, once decoded over the last good one
    send(302, 402, 0, 5);
    send(302, 402, 0, 12);
    send(900, 900, 0x01, 7, 3); // another report id
    EXPECT_EQ(rig.pad->RefusedReports(), 6);
    send(302, 402, 0, 7, 0); // a device without report ids
    send(0, 0, 0);
    EXPECT_EQ(rig.points, (std::vector<Point>{{0, 0, 0}, {300, 400, 0}, {301, 401, 0}, {302, 402, 0}, {0, 0, 0}}));
}

TEST(PadController, ReportsAreIgnoredWithoutPointHandlerOrWhenEmpty) {
    Rig rig;
    auto& tablet = rig.Plug(Fef3());
    rig.hid->Report(tablet, {});
    EXPECT_TRUE(rig.points.empty());
    rig.pad->OnPoint = nullptr;
    rig.hid->Report(tablet, Plain(10, 20)); // not even decoded, so it leaves no previous point
    rig.pad->OnPoint = [&](TPadController&, int x, int y, int s) { rig.points.push_back({x, y, s}); };
    rig.hid->Report(tablet, Plain(0, 0));
    EXPECT_EQ(rig.points, (std::vector<Point>{{0, 0, 0}}));
}

TEST(PadController, Scrambled6370ReportsArriveMappedByTheTablet) {
    Rig rig;
    auto& tablet = rig.Plug(Tablet6370(true));
    auto* model = static_cast<TPad_8f2_6370*>(rig.pad->Models()[0].get());
    auto report = [&](int x, int y) {
        std::vector<std::uint8_t> r{static_cast<std::uint8_t>(x),
                                    static_cast<std::uint8_t>(x >> 8),
                                    static_cast<std::uint8_t>(y),
                                    static_cast<std::uint8_t>(y >> 8),
                                    0,
                                    0,
                                    0};
        firmware6370::Scramble(r, model->Mask);
        rig.hid->Report(tablet, r);
    };
    report(201, 301);
    report(712, 812);
    report(5000, 5000);
    report(0, 0);
    EXPECT_EQ(rig.points, (std::vector<Point>{{0, 0, 0}, {1, 1, 0}, {512, 512, 0}, {1024, 1024, 0}, {0, 0, 0}}));
}

} // namespace
} // namespace scribo
