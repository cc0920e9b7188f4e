// The virtual keys the program ships (data/keys/Setting.dat), read from the program folder the way
// the program reads them.

#include "core/CommandCodes.h"
#include "virtualkeys/TButtonManager.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace scribo;

namespace {

const char kLayouts[] = {'M', 'N', 'Q', ' '};

std::string ShippedFolder() { return platform::ProgramFolder(); }

std::string Key(char receiver, char layout) { return std::string{receiver, layout} + "Setting.dat"; }

std::vector<TRegion> Table(const TButtonManager& buttons) {
    std::vector<TRegion> table;
    for (int i = 0; i < buttons.RegionCount(); ++i) table.push_back(buttons.Region(i));
    return table;
}

std::set<int> Codes(const std::vector<TRegion>& table) {
    std::set<int> codes;
    for (const TRegion& r : table) codes.insert(r.Code);
    return codes;
}

bool Overlap(const TRegion& a, const TRegion& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// The middle of the tablet is for writing in every layout: no key may reach into it.
constexpr TRegion kWritingField{128, 128, 880, 840, 0};

TEST(ShippedKeys, EveryLayoutHasTheKeysOfEachMode) {
    const std::set<int> writingKeys{cmFnToggleMode, cmFnSpace,     cmFnBackspace, cmFnEnter, cmFnDelete,
                                    cmFnComma,      cmFnPause,     cmFnPeriod,    cmFnColon, cmFnSemicolon,
                                    cmFnQuestion,   cmFnExclaim,   cmFnLeft,      cmFnRight, cmFnUp,
                                    cmFnDown,       cmFnSignature, cmFnWeb,       cmFnMail};
    for (char layout : kLayouts) {
        for (char receiver : {'R', 'M'}) {
            TButtonManager buttons(ShippedFolder());
            buttons.Load(Key(receiver, layout));
            const std::set<int> codes = Codes(Table(buttons));
            for (int code : writingKeys) EXPECT_TRUE(codes.count(code)) << receiver << layout << " lacks " << code;
        }
        TButtonManager signature(ShippedFolder());
        signature.Load(Key('S', layout));
        EXPECT_EQ(Codes(Table(signature)), (std::set<int>{cmSignSend, cmSignClear, cmSignExit})) << layout;
    }
}

TEST(ShippedKeys, KeysLieInTheBorderStripWithoutOverlapping) {
    for (char layout : kLayouts) {
        for (char receiver : {'R', 'M', 'S'}) {
            TButtonManager buttons(ShippedFolder());
            buttons.Load(Key(receiver, layout));
            const auto table = Table(buttons);
            for (std::size_t i = 0; i < table.size(); ++i) {
                const TRegion& r = table[i];
                SCOPED_TRACE((std::string{receiver, layout} + " key " + std::to_string(r.Code)));
                EXPECT_TRUE(r.Left >= 0 && r.Left <= r.Right && r.Right <= 1024);
                EXPECT_TRUE(r.Top >= 0 && r.Top <= r.Bottom && r.Bottom <= 1024);
                EXPECT_FALSE(Overlap(r, kWritingField));
                for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_FALSE(Overlap(r, table[j]));
            }
        }
    }
}

// One manager per mode loads every layout in turn; scrambled and plain sections must not mix
// within a mode, since a header without a key character keeps the last one.
TEST(ShippedKeys, ChangingTheLayoutGivesTheSameKeysAsAFreshLoad) {
    for (char receiver : {'R', 'M', 'S'}) {
        TButtonManager reused(ShippedFolder());
        for (char layout : {'M', 'N', 'Q', ' ', 'M', ' ', 'Q', 'N'}) {
            TButtonManager fresh(ShippedFolder());
            fresh.Load(Key(receiver, layout));
            reused.Load(Key(receiver, layout));
            EXPECT_EQ(Table(reused), Table(fresh)) << receiver << layout;
        }
    }
}

// Mouse and handwriting share the printed keys; the mouse sections are only stored scrambled.
TEST(ShippedKeys, MouseModeKeysAreTheHandwritingKeys) {
    for (char layout : kLayouts) {
        TButtonManager writing(ShippedFolder()), mouse(ShippedFolder());
        writing.Load(Key('R', layout));
        mouse.Load(Key('M', layout));
        EXPECT_NE(mouse.KeyChar, 0) << layout;
        EXPECT_EQ(Table(mouse), Table(writing)) << layout;
    }
}

TEST(ShippedKeys, PositioningFindsEachLayoutAndItsArea) {
    for (int type = 0; type < 3; ++type) {
        TButtonManager buttons(ShippedFolder());
        ASSERT_TRUE(buttons.LoadLayout(type)) << type;
        // A tablet whose writing area is raw 200..1224 on both axes, one raw unit per area unit.
        const int x1 = 200 + buttons.RefX1, y1 = 200 + buttons.RefY1;
        const int x2 = 200 + buttons.RefX2, y2 = 200 + buttons.RefY2;
        ASSERT_TRUE(buttons.AreaFromDots(x1, y1, x2, y2)) << type;
        EXPECT_EQ(buttons.Area, (TBox{200, 200, 1224, 1224})) << type;
        // The first key's middle, tapped in raw units, is that key.
        const TRegion& key = buttons.Region(0);
        EXPECT_EQ(buttons.FindPoint(200 + (key.Left + key.Right) / 2, 200 + (key.Top + key.Bottom) / 2), key.Code);
    }
}

} // namespace
