/*
 * Checks the calibration record against real files, then the mapping of raw points by it. The
 * fixture gives each test an empty folder; a test puts a file there, as raw text or through
 * WriteCalibration, and looks at what ReadCalibration makes of it. A record is taken whole or not
 * at all, so a flawed one must come back as the initial values. The mapping cases at the end rest
 * on those same values and use no files.
 */
#include "pad/Calibration.h"
#include "pad/MapPoint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace scribo {
namespace {

namespace fs = std::filesystem;

class CalibrationFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs going on at the same time apart. Removing the
        // folder first clears what a killed run with the same id may have left.
        dir_ = fs::temp_directory_path() / ("scribo-calib-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Folder() const { return dir_.string() + "/"; }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the test reads it. Earlier content is replaced, which lets one test try many texts.
    void WriteText(const std::string& text) { std::ofstream(dir_ / kCalibrationFileName) << text; }

    fs::path dir_;
};

void ExpectInitial(const TCalibration& c) {
    EXPECT_TRUE(c.Missing);
    EXPECT_EQ(c.Left, 159);
    EXPECT_EQ(c.Top, 383);
    EXPECT_EQ(c.Right, 1356);
    EXPECT_EQ(c.Bottom, 1316);
    EXPECT_EQ(c.LayoutType, '-');
}

TEST_F(CalibrationFile, MissingFileGivesInitialValues) { ExpectInitial(ReadCalibration(Folder())); }

TEST_F(CalibrationFile, WrittenRecordReadsBack) {
    // Every value differs from its initial one, so a read that fell back to those cannot pass.
    ASSERT_TRUE(WriteCalibration({120, 300, 1400, 1350, 'Q', false}, Folder()));
    const TCalibration c = ReadCalibration(Folder());
    EXPECT_FALSE(c.Missing);
    EXPECT_EQ(c.Left, 120);
    EXPECT_EQ(c.Top, 300);
    EXPECT_EQ(c.Right, 1400);
    EXPECT_EQ(c.Bottom, 1350);
    EXPECT_EQ(c.LayoutType, 'Q');
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1); // no temporary left
}

TEST_F(CalibrationFile, InvalidRecordsReadAsMissing) {
    // Each text but the last breaks a single rule, so a failure points at that rule. The
    // -2000000000 still fits an int and lies below Right: only a range check can refuse it.
    const char* texts[] = {
        "[Calibration]\nLeft=500\nTop=300\nRight=500\nBottom=1300\nLayoutType=M\n", // not ordered
        "[Calibration]\nLeft=100\nTop=1300\nRight=500\nBottom=300\nLayoutType=M\n",
        "[Calibration]\nLeft=100\nTop=300\nRight=1300\nLayoutType=M\n",              // a bound missing
        "[Calibration]\nLeft=100\nTop=300\nRight=13x0\nBottom=1300\nLayoutType=M\n", // not a number
        "[Calibration]\nLeft=100\nTop=300\nRight=99999999999\nBottom=1300\nLayoutType=M\n",
        "[Calibration]\nLeft=-2000000000\nTop=300\nRight=1300\nBottom=1300\nLayoutType=M\n", // not a tablet value
        "[Calibration]\nLeft=100\nTop=300\nRight=1300\nBottom=1300\n",                       // no layout
        "[Calibration]\nLeft=100\nTop=300\nRight=65535\nBottom=1300\nLayoutType=M\n",        // beyond what is mapped
        "[Calibration]\nLeft=100\nTop=300\nRight=1300\nBottom=1501\nLayoutType=M\n",
        "[Calibration]\nLeft=100\nTop=300\nRight=1300\nBottom=1300\nLayoutType=X\n", // no such layout
        "[Calibration]\nLeft=100\nTop=300\nRight=1300\nBottom=1300\nLayoutType=-\n",
        "[Other]\nLeft=100\nTop=300\nRight=1300\nBottom=1300\nLayoutType=M\n", // wrong section
        "\x01\x02\xff garbage",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        WriteText(text);
        // Good bounds are dropped along with the bad one: Left=100 beside Right=13x0 comes back as
        // 159.
        ExpectInitial(ReadCalibration(Folder()));
    }
}

// With the 1501 case above, this fixes the limits as inclusive: 0 and 1500 are the last values
// taken.
TEST_F(CalibrationFile, BoundsAtTheEdgesOfTheMappedRangeAreKept) {
    ASSERT_TRUE(WriteCalibration({0, 0, 1500, 1500, 'N', false}, Folder()));
    const TCalibration c = ReadCalibration(Folder());
    EXPECT_FALSE(c.Missing);
    EXPECT_EQ(c.Right, 1500);
    EXPECT_EQ(c.LayoutType, 'N');
}

TEST_F(CalibrationFile, ToleratesSpacesCommentsAndOtherSections) {
    // The Left=1 of the other section comes first and must not be picked up. Line ends are mixed
    // on purpose, and a carriage return left on a value would spoil the number.
    WriteText("; written by hand\n[Other]\nLeft=1\n\n[Calibration]\r\n Left = 100 \r\nTop=300\nRight=1300\n"
              "Bottom=1310\nLayoutType = M\n");
    const TCalibration c = ReadCalibration(Folder());
    EXPECT_FALSE(c.Missing);
    EXPECT_EQ(c.Left, 100);
    EXPECT_EQ(c.Bottom, 1310);
    EXPECT_EQ(c.LayoutType, 'M');
}

// The record is read by the rules all our INI files share (platform/IniText.h). Where those
// differ from the reader this file used to have, the case says what the old one did.
TEST_F(CalibrationFile, ReadsTheRecordByTheSharedIniRules) {
    // Complete but for Left, so where a case puts Left decides whether the record is whole. A
    // second [Calibration] does not continue the first, which leaves both incomplete; the unclosed
    // "[Broken" starts no section, so the Left after it still counts.
    const std::string rest = "Top=300\nRight=1300\nBottom=1300\nLayoutType=M\n";
    const struct {
        std::string text;
        std::optional<int> left; // nothing: the record reads as missing
    } cases[] = {
        {"[Calibration]\nLeft=100\n" + rest, 100},
        {"[Calibration]\nLeft=100\nLeft=120\n" + rest, 100},               // the first key wins
        {"[calibration]\nleft=100\n" + rest, 100},                         // was missing: case
        {"[ Calibration ] ; by hand\nLeft=100\n" + rest, 100},             // was missing
        {"\xEF\xBB\xBF[Calibration]\r\nLeft=100\r\n" + rest, 100},         // was missing: the mark
        {"[Calibration]\n" + rest + "[Broken\nLeft=100\n", 100},           // was missing: "[" line
        {"[Calibration]\nLeft=100\n[Calibration]\n" + rest, std::nullopt}, // was merged
        {"Left=100\n[Calibration]\n" + rest, std::nullopt},
        {"[Calibration]\n;Left=100\n" + rest, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(c.text);
        const TCalibration record = ReadCalibration(Folder());
        // A missing record still carries the initial Left of 159, so Missing has to be looked at
        // before the number.
        EXPECT_EQ(record.Missing ? std::nullopt : std::optional<int>(record.Left), c.left);
    }
}

TEST_F(CalibrationFile, WriteCreatesTheFolderAndFailsWhereNoneCanBe) {
    ASSERT_TRUE(WriteCalibration({120, 300, 1400, 1350, 'M', false}, Folder() + "new/"));
    EXPECT_EQ(ReadCalibration(Folder() + "new/").Left, 120);
    // This regular file takes the name used as a parent folder below, so "sub" cannot be created.
    // The bounds 1 to 4 are ordered and in range, which leaves the path as the reason for the
    // refusal.
    WriteText("a file, not a folder");
    EXPECT_FALSE(WriteCalibration({1, 2, 3, 4, 'Q', false}, (dir_ / kCalibrationFileName / "sub").string()));
}

TEST_F(CalibrationFile, WithoutAFolderTheUsersRecordWinsOverTheShippedOne) {
    // Only the program folder is created here; the config folder has to come from
    // WriteCalibration.
    const std::string config = Folder() + "config/", program = Folder() + "program/";
    fs::create_directories(program);
    std::ofstream(program + kCalibrationFileName)
        << "[Calibration]\nLeft=100\nTop=300\nRight=1300\nBottom=1300\nLayoutType=M\n";
    // Both variables stay set for the rest of the process, so a test that leaves out the folder
    // has to set them itself first.
    setenv("SCRIBO_CONFIG_HOME", config.c_str(), 1);
    setenv("SCRIBO_HOME", program.c_str(), 1);
    EXPECT_EQ(ReadCalibration().Left, 100); // the shipped default
    ASSERT_TRUE(WriteCalibration({120, 300, 1400, 1350, 'Q', false}));
    EXPECT_TRUE(fs::exists(config + kCalibrationFileName));
    EXPECT_EQ(ReadCalibration().Left, 120);
    EXPECT_EQ(ReadCalibration(program).Left, 100); // the program folder is never written
}

struct MapCase {
    const char* name;
    RawPoint raw;
    bool selfCalibrated;
    // Nothing when the point is dropped, which differs from a point at 0, 0.
    std::optional<RawPoint> mapped;
};

TEST(MapPoint, MapsIntoTheWritingAreaAndDropsOutOfRangePoints) {
    const TCalibration initial;
    // The initial area is 1197 wide and 933 high: (757 - 159) * 1024 / 1197 is 511.57, cut to 511.
    // A zero coordinate switches the mapping off for both: {0, 500} keeps its 500, where mapping
    // would give 128. The range check holds for self-calibrated points too, hence the dropped
    // 1600.
    const MapCase cases[] = {
        {"bottom-right corner", {1356, 1316}, false, RawPoint{1024, 1024}},
        {"left of and above the area clamps to 0", {100, 200}, false, RawPoint{0, 0}},
        {"beyond the area clamps to 1024", {1500, 1500}, false, RawPoint{1024, 1024}},
        {"inside, truncated", {757, 849}, false, RawPoint{511, 511}},
        {"x above range", {1501, 700}, false, std::nullopt},
        {"y above range", {700, 1501}, false, std::nullopt},
        {"negative", {-1, 700}, false, std::nullopt},
        {"x zero passes unmapped", {0, 500}, false, RawPoint{0, 500}},
        {"pen away", {0, 0}, false, RawPoint{0, 0}},
        {"self-calibrated passes unmapped", {700, 900}, true, RawPoint{700, 900}},
        {"self-calibrated still range-checked", {1600, 900}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapPoint(c.raw, initial, c.selfCalibrated), c.mapped);
    }
}

} // namespace
} // namespace scribo
