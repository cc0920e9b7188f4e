/*
 * Plays pen gestures to the mouse emulator on a clock that moves only when told, and compares the
 * pointer events that come out. Taps, drags and right clicks differ only in distances and times,
 * so the steps sit right at the limits, such as 219 and 220 ms, and nothing depends on real time.
 * The last test adds the receiver, which looks for virtual keys and raises their codes as well as
 * passing taps to the emulator.
 */
#include "penfunc/TSimMouseReceiver.h"

#include "core/CommandCodes.h"
#include "testing/FakeDesktop.h"
#include "testing/KeyFileFixture.h"
#include "platform/fake/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::FakePointer;

namespace {

using Events = std::vector<std::string>;

// One step of a pen action: a point, or a wait on the manual clock.
struct Step {
    // A step with waitMs above 0 only moves the clock and sends no point; its other fields are
    // ignored.
    int x = 0;
    int y = 0;
    int waitMs = 0;
    int state = 0;
};

Step At(int x, int y) { return {x, y}; }
// The point 0,0 with state 0 is how the pen reports that it has been lifted.
Step Up() { return {0, 0}; }
Step Wait(int ms) { return {0, 0, ms}; }
Step Key(int state) { return {0, 0, 0, state}; }

class MouseGestures : public ::testing::Test {
protected:
    // Returns all events since the list was last cleared, not just those of this call.
    Events Play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            if (s.waitMs > 0)
                clock.Advance(s.waitMs);
            else
                mouse.PutPoint(s.x, s.y, s.state);
        }
        return pointer.Events;
    }

    // clock and pointer come before mouse because its initialiser uses them and members are built
    // in this order.
    platform::fake::ManualClock clock;
    FakePointer pointer;
    TSimMouse mouse{clock, pointer};
};

TEST_F(MouseGestures, TheGestureTable) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Events events;
    };
    // In the events, 2 and 4 are press and release of the left button, 8 and 16 of the right.
    // Moves are differences: 100,100 to 130,120 gives 30,20. The double-click distance counts per
    // axis, since 180,20 is 80 away both ways and still passes. After 181,100 the move to 200,100
    // is 19 units, more than a tap allows, so no click follows. In the right-click case the
    // skipped 5 units are not made up later: the next move is 0,5, counted from 105,100.
    const Case cases[] = {
        {"a move goes from the second point on",
         {At(100, 100), At(130, 120), At(150, 160), Up()},
         {"move 30,20", "move 20,40"}},
        {"a tap presses the left button at pen-up and holds it",
         {At(100, 100), At(104, 103), Up(), Wait(219)},
         {"move 4,3", "buttons 2"}},
        {"the release comes when the drag timer expires", {At(100, 100), Up(), Wait(220)}, {"buttons 2", "buttons 4"}},
        {"a second tap within 80 units is a double click",
         {At(100, 100), Up(), Wait(100), At(180, 20), Up(), Wait(1000)},
         {"buttons 2", "buttons 4", "buttons 2", "buttons 4"}},
        {"a second touch 81 units away releases at once and starts afresh",
         {At(100, 100), Up(), Wait(100), At(181, 100), At(200, 100), Up(), Wait(1000)},
         {"buttons 2", "buttons 4", "move 19,0"}},
        {"a touch that moves after a tap drags with one beep",
         {At(100, 100), Up(), Wait(100), At(100, 100), At(120, 100), At(140, 100), Wait(300), Up(), Wait(1000)},
         {"buttons 2", "beep", "move 20,0", "move 20,0", "buttons 4"}},
        {"a drag shorter than 200 ms ends like a double click",
         {At(100, 100), Up(), Wait(100), At(100, 100), At(120, 100), At(140, 100), Up()},
         {"buttons 2", "beep", "move 20,0", "move 20,0", "buttons 4", "buttons 2", "buttons 4"}},
        {"holding still after a tap gives a right click; small moves neither move nor cancel it",
         {At(100, 100), Up(), Wait(100), At(100, 100), At(105, 100), Wait(600), At(105, 105), Up()},
         {"buttons 2", "buttons 4", "buttons 8", "buttons 16", "move 0,5", "buttons 4"}},
        {"a tap lasting until the tap timer expires is no click", {At(100, 100), Wait(200), Up(), Wait(1000)}, {}},
        {"a tap that wanders more than 10 units moves the pointer instead",
         {At(100, 100), At(111, 100), Up(), Wait(1000)},
         {"move 11,0"}},
        {"select pressed and released is a click where the pointer is", {Key(2), Key(4)}, {"buttons 2", "buttons 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset may itself release a button left held by the case before, so the list is cleared
        // only after it. Moving the clock on by 10 s keeps a tap of one case from pairing with the
        // next.
        mouse.Reset();
        clock.Advance(10000);
        pointer.Events.clear();
        EXPECT_EQ(Play(c.steps), c.events);
    }
}

TEST_F(MouseGestures, ResetReleasesAHeldButtonAndStopsTheTimers) {
    // The tap leaves the left button held with its release timer running, which is the state Reset
    // has to undo.
    Play({At(100, 100), Up()});
    mouse.Reset();
    EXPECT_EQ(pointer.Events, (Events{"buttons 2", "buttons 4"}));
    EXPECT_EQ(clock.ActiveTimerCount(), 0);
    mouse.Reset();
    EXPECT_EQ(pointer.Events.size(), 2u) << "nothing held, nothing released";
}

TEST_F(MouseGestures, DisabledSendsNothingAndForgetsThePenIsDown) {
    mouse.DownBeep = true;
    // 300 ms is past the 220 ms hold, so the release has come before the emulator is disabled.
    // DownBeep adds the beep right after the press.
    Play({At(100, 100), Up(), Wait(300)});
    EXPECT_EQ(pointer.Events, (Events{"buttons 2", "beep", "buttons 4"}));
    pointer.Events.clear();
    mouse.SetEnabled(false);
    Play({At(100, 100), At(150, 100), Up(), Wait(300), Key(8)});
    EXPECT_TRUE(pointer.Events.empty());
}

TEST(MouseReceiver, AFunctionKeyTapResetsTheEmulatorSoItIsNoClick) {
    scribo::testing::KeyFileFolder folder;
    // Each line gives left, top, right and bottom of a key, then its code. The taps below at
    // 120,920 and 220,920 fall in the first and the second.
    folder.Write("Setting.dat", "~QM\n100 900 199 999 451\n200 900 299 999 301\n");
    platform::fake::ManualClock clock;
    FakePointer pointer;
    TSimMouseReceiver receiver(clock, pointer, folder.Folder());
    receiver.LoadKeys("MQSetting.dat");
    std::vector<int> raised;
    receiver.OnCommand = [&](int code) { raised.push_back(code); };

    for (auto [x, y] : {std::pair{120, 920}, std::pair{0, 0}}) receiver.PutPoint(x, y, 0);
    // Long enough for a click to show up, press and release, if the emulator had not been reset.
    clock.Advance(1000);
    EXPECT_EQ(raised, std::vector<int>{cmFnSpace});
    EXPECT_TRUE(pointer.Events.empty());

    for (auto [x, y] : {std::pair{220, 920}, std::pair{0, 0}}) receiver.PutPoint(x, y, 0);
    clock.Advance(1000);
    EXPECT_EQ(raised, (std::vector<int>{cmFnSpace, cmPick1}));
    EXPECT_EQ(pointer.Events, (Events{"buttons 2", "buttons 4"})) << "any other key's tap is also a click";
}

} // namespace
