/*
 * Writes small definition files and checks which regions a button manager loads from them, which
 * code it finds for a box or a raw point, and which errors it raises. Tests that read a file write
 * Setting.dat first and then call Load or LoadLayout; tests of plain arithmetic set the public
 * fields by hand. The first two letters of Load's argument stand in reverse order in the section
 * header, so RMSetting.dat selects ~MR. The positioning tests follow two tapped dots through
 * AreaFromDots into Area, which FindPoint uses to turn raw points into writing-area units.
 */
#include "pad/Firmware6370.h"
#include "virtualkeys/DataDefinitionErrors.h"
#include "virtualkeys/TButtonManager.h"
#include "testing/KeyFileFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::KeyFileFolder;
using scribo::testing::Scramble;

namespace {

// Key is the argument of Load, and KeyChar is what the manager must hold afterwards, 0 when the
// chosen header names none. Name becomes part of the test's name, so gtest needs it unique and
// free of blanks.
struct LoadCase {
    const char* Name;
    std::string File;
    const char* Key;
    std::vector<TRegion> Expected;
    unsigned char KeyChar;
};

std::string Lines(std::initializer_list<std::string> lines, const char* end = "\r\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, LoadsTheSectionOfReceiverAndLayout) {
    const LoadCase& c = GetParam();
    KeyFileFolder folder;
    folder.Write("Setting.dat", c.File);
    TButtonManager buttons(folder.Folder());
    buttons.Load(c.Key);
    std::vector<TRegion> loaded;
    for (int i = 0; i < buttons.RegionCount(); ++i) loaded.push_back(buttons.Region(i));
    EXPECT_EQ(loaded, c.Expected);
    EXPECT_EQ(buttons.KeyChar, c.KeyChar);
}

// Some rows show their rule only through the expected values. In NotesShortLinesAndExtraNumbers a
// # at the start or after the numbers drops the whole line, the eight-character 1 2 3 45 is passed
// over while the nine-character 1 2 3 4 5 loads, and ~M does not end the section. In
// FirstMatchingHeaderCounts the second ~MR header ends the first section and its p is not taken.
// In HeaderOnTheLastLineLeavesNoKeys the key character is set although no region follows.
INSTANTIATE_TEST_SUITE_P(
    DataDefinitionFile, LoadTest,
    ::testing::Values(
        LoadCase{"PlainNumbersWithCrLf",
                 Lines({"# virtual keys", "~MR", "0 0 100 80 455", "100  0   200 80   457", "~MM", "0 0 9 9 450"}),
                 "RMSetting.dat",
                 {{0, 0, 100, 80, 455}, {100, 0, 200, 80, 457}},
                 0},
        LoadCase{"LfLinesAndTheLastLineWithoutEnd",
                 "~QR\n0 0 100 80 455\n-5 +7 200 80 457",
                 "RQSetting.dat",
                 {{0, 0, 100, 80, 455}, {-5, 7, 200, 80, 457}},
                 0},
        LoadCase{"ScrambledWithTheHeadersKeyCharacter",
                 Lines({"~NRp", Scramble("0 944 128 1024 451", 'p'), Scramble("-16 0 64 80 452", 'p')}),
                 "RNSetting.dat",
                 {{0, 944, 128, 1024, 451}, {-16, 0, 64, 80, 452}},
                 'p'},
        LoadCase{"BlankLayoutLetterOfSelfMappingTablets",
                 Lines({"~MR", "1 1 2 2 455", "~ R", "10 20 30 40 453"}),
                 "R Setting.dat",
                 {{10, 20, 30, 40, 453}},
                 0},
        LoadCase{"NotesShortLinesAndExtraNumbers",
                 Lines({"~MR", "0 0 10 10 455 # comma", "# 1 2 3 4 5", "1 2 3 45", "", "~M", "10 20 30 40 453 Enter",
                        "1 2 3 4 5"}),
                 "RMSetting.dat",
                 {{10, 20, 30, 40, 453}, {1, 2, 3, 4, 5}},
                 0},
        LoadCase{"FirstMatchingHeaderCounts",
                 Lines({"~MR", "0 0 10 10 455", "~MRp", Scramble("0 0 10 10 456", 'p')}),
                 "RMSetting.dat",
                 {{0, 0, 10, 10, 455}},
                 0},
        LoadCase{"MissingSectionLeavesNoKeys", Lines({"~MR", "0 0 10 10 455"}), "SMSetting.dat", {}, 0},
        LoadCase{"HeaderOnTheLastLineLeavesNoKeys", Lines({"~MR", "0 0 10 10 455", "~QRp"}), "RQSetting.dat", {}, 'p'},
        LoadCase{"TooShortKeyDoesNothing", Lines({"~MR", "0 0 10 10 455"}), "RM", {}, 0}),
    [](const auto& param) { return std::string(param.param.Name); });

// The second section is scrambled with p although its header ~QR names no character, so its line
// can be read only if KeyChar survives the first Load. The regions do not survive: the count is 1,
// not 2.
TEST(DataDefinitionFile, HeaderWithoutKeyCharacterKeepsTheOneOfAnEarlierLoad) {
    KeyFileFolder folder;
    folder.Write("Setting.dat", Lines({"~MRp", Scramble("0 0 10 10 455", 'p'), "~QR", Scramble("5 5 20 20 457", 'p')}));
    TButtonManager buttons(folder.Folder());
    buttons.Load("RMSetting.dat");
    buttons.Load("RQSetting.dat");
    EXPECT_EQ(buttons.KeyChar, 'p');
    ASSERT_EQ(buttons.RegionCount(), 1);
    EXPECT_EQ(buttons.Region(0), (TRegion{5, 5, 20, 20, 457}));
}

TEST(DataDefinitionFile, KeepsTheFirst51RegionsOfALongerSection) {
    std::string file = "~MR\n";
    // Line i holds a key at x = i with code 450 + i, so the 51 kept regions end with code 500 at
    // index 50.
    for (int i = 0; i < 60; ++i)
        file += std::to_string(i) + " 0 " + std::to_string(i) + " 10 " + std::to_string(450 + i) + "\n";
    KeyFileFolder folder;
    folder.Write("Setting.dat", file);
    TButtonManager buttons(folder.Folder());
    buttons.Load("RMSetting.dat");
    ASSERT_EQ(buttons.RegionCount(), TButtonManager::kMaxRegions);
    EXPECT_EQ(buttons.RegionCode(50), 500);
    // Past the end the answer is 0 and no error. The box at x = 55 would fit only the dropped line
    // with code 505.
    EXPECT_EQ(buttons.RegionCode(51), 0);
    EXPECT_FALSE(buttons.FindRegion({55, 0, 55, 10}));
}

TEST(DataDefinitionFile, ABadLineStopsTheLoadAndKeepsTheKeysBeforeIt) {
    KeyFileFolder folder;
    folder.Write("Setting.dat", Lines({"~MR", "0 0 10 10 455", "20 20 30 30", "40 40 50 50 457"}));
    TButtonManager buttons(folder.Folder());
    try {
        buttons.Load("RMSetting.dat");
        FAIL() << "a line of four numbers loaded";
    } catch (const EDataFormatError& e) {
        EXPECT_STREQ(e.what(), "数据定义文件格式错误");
        EXPECT_EQ(e.Line(), 3);
    }
    EXPECT_EQ(buttons.RegionCount(), 1);
}

// These lines have their five words, and the error is EConvertError, where a missing word above
// gave EDataFormatError. The last one is scrambled with P under a header that names p, so its
// digits do not come back as digits.
TEST(DataDefinitionFile, NumbersThatAreNotDecimalAfterUnscramblingAreRejected) {
    for (const std::string& line : {std::string("0 0 $1F 10 455"), std::string("0 0 1O 10 455"),
                                    std::string("0 0 99999999999 10 455"), Scramble("0 0 10 10 455", 'P')}) {
        KeyFileFolder folder;
        folder.Write("Setting.dat", Lines({"~MRp", line}));
        TButtonManager buttons(folder.Folder());
        EXPECT_THROW(buttons.Load("RMSetting.dat"), EConvertError) << line;
    }
}

TEST(DataDefinitionFile, AMissingFileIsAnError) {
    KeyFileFolder folder;
    TButtonManager buttons(folder.Folder());
    try {
        buttons.Load("RMSetting.dat");
        FAIL() << "loaded a file that does not exist";
    } catch (const EFileOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("Setting.dat"), std::string::npos);
    }
    EXPECT_THROW(buttons.LoadLayout(0), EFileOpenError);
}

class RegionLookup : public ::testing::Test {
protected:
    RegionLookup() {
        folder.Write("Setting.dat", Lines({"~MR", "100 100 199 199 455", "150 150 300 300 456", "0 0 1024 1024 457"}));
        buttons.Load("RMSetting.dat");
    }
    // Must stay above buttons: members are built in the order of their declaration, and the
    // initializer of buttons asks folder for its path.
    KeyFileFolder folder;
    TButtonManager buttons{folder.Folder()};
};

TEST_F(RegionLookup, TheFirstRegionHoldingTheWholeBoxWins) {
    EXPECT_EQ(buttons.FindRegion({100, 100, 199, 199}), 455); // borders count as inside
    EXPECT_EQ(buttons.FindRegion({160, 160, 170, 170}), 455); // overlap: first in the file
    // Right and bottom 250 lie beyond 199, so the first key no longer holds the whole box, but the
    // second, 150 to 300, does.
    EXPECT_EQ(buttons.FindRegion({160, 160, 250, 250}), 456);
    EXPECT_EQ(buttons.FindRegion({99, 100, 150, 150}), 457);
    EXPECT_FALSE(buttons.FindRegion({-1, 0, 10, 10}));
}

// --- Positioning tool ---

std::string LayoutFile() {
    // A ^ line carries the layout letter and four values of four digits: ^M0000102410240000 reads
    // as 0, 1024, 1024, 0 for RefX1, RefY1, RefX2 and RefY2. The line of N has only two values,
    // and the section of Q holds no key.
    return Lines({"^M0000102410240000", "^Q0064096009600000", "^N00640960", "~MR", "0 0 100 80 455", "~QR",
                  "# nothing but a note", "~NR", "0 0 100 80 455"});
}

TEST(PositioningLayout, ReadsReferenceLineAndHandwritingSection) {
    KeyFileFolder folder;
    folder.Write("Setting.dat", LayoutFile());
    TButtonManager buttons(folder.Folder());
    ASSERT_TRUE(buttons.LoadLayout(0));
    EXPECT_EQ(buttons.LayoutLetter, 'M');
    EXPECT_EQ(buttons.ReceiverLetter, 'R');
    EXPECT_EQ(buttons.RegionCount(), 1);
    EXPECT_EQ(std::vector<int>({buttons.RefX1, buttons.RefY1, buttons.RefX2, buttons.RefY2}),
              std::vector<int>({0, 1024, 1024, 0}));

    // A section of notes only still counts as a layout; one without a full reference line does not.
    EXPECT_TRUE(buttons.LoadLayout(2));
    EXPECT_EQ(buttons.RegionCount(), 0);
    EXPECT_EQ(buttons.RefX1, 64);
    EXPECT_FALSE(buttons.LoadLayout(1));
}

TEST(PositioningLayout, AreaFromDotsAtTheCornersIsTheDotsThemselves) {
    TButtonManager buttons("/nowhere/");
    buttons.RefX1 = 0, buttons.RefY1 = 1024, buttons.RefX2 = 1024, buttons.RefY2 = 0;
    ASSERT_TRUE(buttons.AreaFromDots(150, 1300, 1350, 100));
    EXPECT_EQ(buttons.Area, (TBox{150, 100, 1350, 1300}));
    ASSERT_TRUE(buttons.AreaFromDots(0, 1300, 1350, 100));
    EXPECT_EQ(buttons.Area.Left, 1);
}

// The dots span 1160 - 264 = 896 raw units for 960 - 64 = 896 reference units, a scale of 1. The
// edges then move out by 64: left and top to 264 - 64 = 200, right and bottom to 1160 + 64 = 1224.
TEST(PositioningLayout, AreaFromDotsExtendsInsetDotsToTheWholeArea) {
    TButtonManager buttons("/nowhere/");
    buttons.RefX1 = 64, buttons.RefY1 = 960, buttons.RefX2 = 960, buttons.RefY2 = 64;
    // Raw units: the area spans 200..1224 on both axes, one raw unit per writing-area unit.
    ASSERT_TRUE(buttons.AreaFromDots(264, 1160, 1160, 264));
    EXPECT_EQ(buttons.Area, (TBox{200, 200, 1224, 1224}));
}

TEST(PositioningLayout, AreaFromDotsRefusesDotsThatCannotSpanAnArea) {
    TButtonManager buttons("/nowhere/");
    buttons.RefX1 = 0, buttons.RefY1 = 1024, buttons.RefX2 = 1024, buttons.RefY2 = 0;
    EXPECT_FALSE(buttons.AreaFromDots(150, 100, 1350, 1300)); // lower dot above the upper one
    buttons.RefX2 = 0;
    EXPECT_FALSE(buttons.AreaFromDots(150, 1300, 1350, 100)); // no reference line read
    buttons.RefX1 = 500, buttons.RefX2 = 500;
    EXPECT_FALSE(buttons.AreaFromDots(150, 1300, 1350, 100));
    buttons.RefX1 = 1024, buttons.RefX2 = 0 + 1; // reference dots crossed over
    EXPECT_FALSE(buttons.AreaFromDots(150, 1300, 1350, 100));
    buttons.RefX1 = 0, buttons.RefX2 = 1024;
    EXPECT_FALSE(buttons.AreaFromDots(1350, 1300, 150, 100)); // tapped dots crossed over
    EXPECT_FALSE(buttons.AreaFromDots(150, 1300, 150, 100));
    EXPECT_FALSE(buttons.AreaFromDots(150, 70000, 1350, 100)); // no tablet reports that
    EXPECT_FALSE(buttons.AreaFromDots(-5, 1300, 1350, 100));
}

// Dots a unit apart with reference dots a unit apart give a huge area around a tiny one: the
// lookup must neither overflow nor find a key far outside.
TEST(PositioningLayout, ExtremeButValidDotsNeitherOverflowNorFindFarKeys) {
    KeyFileFolder folder;
    folder.Write("Setting.dat", Lines({"~MR", "0 0 1024 1024 455"}));
    TButtonManager buttons(folder.Folder());
    buttons.Load("RMSetting.dat");
    buttons.RefX1 = 1023, buttons.RefY1 = 1024, buttons.RefX2 = 1024, buttons.RefY2 = 1023;
    // In x one raw unit is one writing unit, which puts the left edge at 65534 - 1023 = 64511. In
    // y one writing unit takes 65535 raw units, so the top lies 1023 * 65535 = 67042305 above raw
    // 0. Raw x 0 then maps to -64511, outside the key, while 65535, 65535 is the corner 1024, 1024
    // and still inside.
    ASSERT_TRUE(buttons.AreaFromDots(65534, 65535, 65535, 0));
    EXPECT_FALSE(buttons.FindPoint(0, 0));
    EXPECT_EQ(buttons.FindPoint(65535, 65535), 455);
    // An area one raw unit wide and very far away: for raw x 65535 the offset 2000065535 times
    // 1024 no longer fits 32 bits, and a wrapped result could land inside the key.
    buttons.Area = {-2'000'000'000, 0, -1'999'999'999, 1};
    EXPECT_FALSE(buttons.FindPoint(65535, 0));
    EXPECT_EQ(buttons.FindPoint(-1'999'999'999, 1), 455);
}

TEST(PositioningLayout, ReferenceValuesBeyondTheWritingAreaAreAFormatError) {
    KeyFileFolder folder;
    folder.Write("Setting.dat", Lines({"^M0000102410250000", "~MR", "0 0 100 80 455"}));
    TButtonManager buttons(folder.Folder());
    EXPECT_THROW(buttons.LoadLayout(0), EDataFormatError);
}

TEST(PositioningLayout, FindPointMapsRawPointsThroughTheAreaWithoutClamping) {
    KeyFileFolder folder;
    folder.Write("Setting.dat", Lines({"~MR", "0 0 100 80 455", "-100 -100 -1 -1 456"}));
    TButtonManager buttons(folder.Folder());
    buttons.Load("RMSetting.dat");
    // An area 1024 raw units wide makes the mapping a plain subtraction of 200: 300, 280 becomes
    // 100, 80 on the key's border, 150, 150 becomes -50, -50 in the key with negative coordinates,
    // and 301 becomes 101, just outside.
    buttons.Area = {200, 200, 1224, 1224};
    EXPECT_EQ(buttons.FindPoint(300, 280), 455);
    EXPECT_EQ(buttons.FindPoint(150, 150), 456);
    EXPECT_FALSE(buttons.FindPoint(301, 200));
    // An area without width finds nothing; mapping through it would divide by zero.
    buttons.Area = {200, 200, 200, 1224};
    EXPECT_FALSE(buttons.FindPoint(200, 200));
}

TEST(PositioningLayout, UnscramblesReportsOfTheScramblingTablet) {
    const std::uint8_t mask = firmware6370::MaskFromSeed(0x3C);
    // Low byte first: 0x34, 0x02 is x 0x234 and 0x10, 0x05 is y 0x510.
    std::uint8_t report[] = {0x34, 0x02, 0x10, 0x05, 0x01, 0x00, 0x00};
    firmware6370::Scramble(report, mask);
    TButtonManager buttons("/nowhere/");
    buttons.ScrambleKey = mask;
    int x = -1, y = -1;
    buttons.DecodePenReport(report, x, y);
    EXPECT_EQ(x, 0x234);
    EXPECT_EQ(y, 0x510);

    // Before the tablet has a seed its reports come as they are.
    const std::uint8_t plain[] = {0x34, 0x02, 0x10, 0x05, 0x01, 0x00, 0x00};
    buttons.ScrambleKey = 0;
    buttons.DecodePenReport(plain, x, y);
    EXPECT_EQ(x, 0x234);
}

TEST(PositioningLayout, DecodesPlainReportsAndLeavesOtherSizesAlone) {
    TButtonManager buttons("/nowhere/");
    const std::uint8_t plain[] = {0x34, 0x02, 0x10, 0x05, 0x07};
    int x = -1, y = -1;
    buttons.DecodePenReport(plain, x, y);
    EXPECT_EQ(x, 0x234);
    EXPECT_EQ(y, 0x510);
    // A report of four bytes leaves x and y untouched, so the values decoded before it must still
    // be there.
    const std::uint8_t odd[] = {1, 2, 3, 4};
    buttons.DecodePenReport(odd, x, y);
    EXPECT_EQ(x, 0x234);
    EXPECT_EQ(y, 0x510);
}

} // namespace
