#include "core/CommandCodes.h"
#include "scribo/TDarOdoroMain.h"
#include "pad/PadController.h"
#include "testing/FakeHid.h"
#include "platform/Exception.h"
#include "platform/fake/ManualClock.h"
#include "platform/virtualhid/ChainedHidDeviceController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace scribo {
namespace {

namespace fs = std::filesystem;
using testing::FakeHidController;
using testing::FakeHidDevice;
using Journal = std::vector<std::string>;

class JournalingRoot : public TRootReceiver {
public:
    explicit JournalingRoot(Journal& journal) : journal_(journal) {}
    void PutPoint(int X, int Y, int State) override {
        journal_.push_back("point " + std::to_string(X) + "," + std::to_string(Y) + " " + std::to_string(State));
    }
    void PutCommand(int Code) override { journal_.push_back("command " + std::to_string(Code)); }
    void SetLayout(std::uint8_t Letter) override { journal_.push_back(std::string("layout '") + char(Letter) + "'"); }
    void ShowAboutBox() override { journal_.push_back("about"); }

private:
    Journal& journal_;
};

const char* kRecord = "[Calibration]\nLeft=200\nTop=300\nRight=1224\nBottom=1324\nLayoutType=Q\n";

// The main form over a fake tablet on the manual clock, with a positioning tool that may write a
// calibration record, and a configuration folder of its own.
class MainForm : public ::testing::Test {
protected:
    void SetUp() override {
        config_ = fs::temp_directory_path() / ("scribo-mainform-" + std::to_string(::getpid()));
        fs::remove_all(config_);
        fs::create_directories(config_);
        setenv("SCRIBO_CONFIG_HOME", config_.c_str(), 1);
        auto fake = std::make_unique<FakeHidController>();
        hid_ = fake.get();
        pad_ = std::make_unique<TPadController>(std::move(fake), clock_);
    }
    void TearDown() override {
        form_.reset();
        fs::remove_all(config_);
    }

    void Create() {
        TMainFormHost host;
        host.CreateRoot = [this]() -> std::unique_ptr<TRootReceiver> {
            if (rootFails_) throw Exception("TRecog Init GLYPHEX Error");
            return std::make_unique<JournalingRoot>(journal_);
        };
        host.RunPositioningTool = [this] {
            journal_.push_back("positioning");
            if (toolDuring_) toolDuring_();
            if (toolWrites_) WriteRecord();
        };
        host.SetTray = [this](int index, const std::string& hint) {
            journal_.push_back("tray " + std::to_string(index) + " " + hint);
        };
        host.SetTrayMenuAutoPopup = [this](bool on) { journal_.push_back(on ? "menu auto" : "menu manual"); };
        host.ShowError = [this](const std::string& message) { journal_.push_back("error " + message); };
        host.ShowNotice = [this](const std::string&) { journal_.push_back("notice"); };
        host.Close = [this] { journal_.push_back("close"); };
        form_ = std::make_unique<TDarOdoroMain>(clock_, *pad_, std::move(host));
    }
    // As the tool does, replacing whatever stood there (writing into a FIFO would wait for ever).
    void WriteRecord() {
        fs::remove(config_ / kCalibrationFileName);
        std::ofstream(config_ / kCalibrationFileName) << kRecord;
    }
    // The tablets come after the writing pad's own, as the program chains them: the pad stands in
    // while no tablet is there.
    void UseWritingPad() {
        auto tablets = std::make_unique<FakeHidController>();
        auto local = std::make_unique<FakeHidController>();
        hid_ = tablets.get();
        local_ = local.get();
        auto pad = std::make_unique<FakeHidDevice>(0x08F2, 0x6370);
        pad->SetArea(100, 100, 1124, 1124);
        writingPad_ = &local->Plug(std::move(pad));
        pad_ = std::make_unique<TPadController>(
            std::make_unique<platform::virtualhid::ChainedHidDeviceController>(std::move(tablets), std::move(local)),
            clock_);
    }
    FakeHidDevice& PlugFef3() { return hid_->Plug(std::make_unique<FakeHidDevice>(0x04B4, 0xFEF3)); }
    FakeHidDevice& Plug6370WithArea() {
        auto device = std::make_unique<FakeHidDevice>(0x08F2, 0x6370);
        device->SetArea(200, 300, 1224, 1324);
        return hid_->Plug(std::move(device));
    }
    Journal Take() { return std::exchange(journal_, {}); }
    bool Has(const Journal& journal, const std::string& entry) {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }

    fs::path config_;
    platform::fake::ManualClock clock_;
    FakeHidController* hid_ = nullptr;
    FakeHidController* local_ = nullptr;
    FakeHidDevice* writingPad_ = nullptr;
    std::unique_ptr<TPadController> pad_;
    std::unique_ptr<TDarOdoroMain> form_;
    Journal journal_;
    bool rootFails_ = false;
    bool toolWrites_ = true;
    std::function<void()> toolDuring_;
};

TEST_F(MainForm, TabletWithoutRecordRunsThePositioningToolThenEnablesInput) {
    Create();
    PlugFef3();
    EXPECT_FALSE(form_->Root()->Enabled);
    Take();
    clock_.Advance(300);
    EXPECT_EQ(Take(), (Journal{"positioning", "layout 'Q'", "tray 0 Scribo", "command 107"}));
    EXPECT_TRUE(form_->Root()->Enabled);
    EXPECT_FALSE(form_->StarTimer().IsActive());
    EXPECT_EQ(form_->Calibration().Left, 200);
}

// A garbled record the user had is named before the tool opens again; a FIFO where it should be
// (not a record at all) never hangs the start.
TEST_F(MainForm, ARecordOfNoUseIsNamedBeforeThePositioningToolOpens) {
    const struct {
        std::function<void(const fs::path&)> damage;
        bool told;
    } cases[] = {
        {[](const fs::path& path) { std::ofstream(path) << "[Calibration]\nLeft=zwei\n"; }, true},
        {[](const fs::path& path) { ::mkfifo(path.c_str(), 0600); }, false},
    };
    for (const auto& c : cases) {
        fs::remove(config_ / kCalibrationFileName);
        c.damage(config_ / kCalibrationFileName);
        Create();
        PlugFef3();
        Take();
        clock_.Advance(300);
        const Journal journal = Take();
        ASSERT_GE(journal.size(), 2u);
        const std::string told = "error 手写板定位记录 \"" + (config_ / kCalibrationFileName).string();
        EXPECT_EQ(journal[0].starts_with(told), c.told) << journal[0];
        EXPECT_EQ(journal[c.told ? 1 : 0], "positioning");
        form_.reset();
    }
}

// Leaving the positioning tool never ends the program. With the writing pad there, the pad takes
// the place of a tablet that needs the record at once: the user writes on it (its points go on
// unmapped, with its own keys) until the tablet is located, which then takes over with its record.
TEST_F(MainForm, PositioningToolLeavingNoRecordGoesOnWithTheWritingPadUntilTheTabletIsLocated) {
    UseWritingPad();
    toolWrites_ = false;
    Create();
    FakeHidDevice& tablet = PlugFef3();
    Take();
    clock_.Advance(300);
    EXPECT_EQ(Take(), (Journal{"positioning", "tray 2 没有连接手写笔硬件！", "command 106",
                               "tray 0 手写板还没有定位，暂用屏幕手写板", "layout ' '", "notice"}));
    EXPECT_TRUE(form_->TabletWaits());
    EXPECT_TRUE(local_->IsCheckedOut(*writingPad_));
    EXPECT_FALSE(hid_->IsCheckedOut(tablet));
    clock_.Advance(300);
    EXPECT_EQ(Take(), Journal{"command 107"});
    ASSERT_TRUE(form_->Root()->Enabled);
    form_->PadCom1PadEvent(700, 900, 0);
    EXPECT_EQ(Take(), Journal{"point 700,900 0"});

    // Leaving the tool again from the tray keeps the pad writing.
    form_->PositioningItemClick();
    EXPECT_EQ(Take(), (Journal{"positioning", "notice"}));
    EXPECT_TRUE(form_->Root()->Enabled);
    EXPECT_TRUE(local_->IsCheckedOut(*writingPad_));

    toolWrites_ = true;
    form_->PositioningItemClick();
    EXPECT_FALSE(form_->TabletWaits());
    EXPECT_TRUE(hid_->IsCheckedOut(tablet));
    EXPECT_FALSE(local_->IsCheckedOut(*writingPad_));
    Take();
    clock_.Advance(300);
    EXPECT_EQ(Take(), (Journal{"layout 'Q'", "tray 0 Scribo", "command 107"}));
    EXPECT_TRUE(form_->Root()->Enabled);
    form_->PadCom1PadEvent(1224, 1324, 0);
    EXPECT_EQ(Take(), Journal{"point 1024,1024 0"});
}

// Without the writing pad (the tablet simulator alone, say), a tablet that needs the record waits
// for it, saying so, until the user locates it; a tablet that maps itself goes on writing.
TEST_F(MainForm, PositioningToolLeavingNoRecordKeepsTheProgramRunning) {
    toolWrites_ = false;
    Create();
    PlugFef3();
    Take();
    clock_.Advance(300);
    EXPECT_EQ(Take(), (Journal{"positioning", "tray 2 手写板还没有定位", "notice"}));
    EXPECT_FALSE(form_->Root()->Enabled);

    toolWrites_ = true;
    form_->HandleCommand(cmPositionKeys);
    EXPECT_EQ(Take(), (Journal{"positioning", "layout 'Q'", "tray 0 Scribo"}));
    EXPECT_TRUE(form_->Root()->Enabled);
}

TEST_F(MainForm, PositioningKeysOfASelfMappingTabletLeavingNoRecordGoesOn) {
    toolWrites_ = false;
    Create();
    Plug6370WithArea();
    clock_.Advance(300);
    ASSERT_TRUE(form_->Root()->Enabled);
    Take();
    form_->HandleCommand(cmPositionKeys);
    EXPECT_EQ(Take(), (Journal{"positioning", "notice"}));
    EXPECT_TRUE(form_->Root()->Enabled);
    form_->PadCom1PadEvent(700, 900, 0);
    EXPECT_EQ(Take(), Journal{"point 700,900 0"});
}

TEST_F(MainForm, SelfCalibratedTabletSkipsPositioningAndPassesRawPoints) {
    Create();
    auto& tablet = Plug6370WithArea();
    (void)tablet;
    EXPECT_TRUE(form_->SelfCalibrated());
    clock_.Advance(300);
    const Journal journal = Take();
    EXPECT_FALSE(Has(journal, "positioning"));
    EXPECT_TRUE(Has(journal, "layout ' '"));
    EXPECT_TRUE(form_->Root()->Enabled);
    form_->PadCom1PadEvent(700, 900, 0);
    EXPECT_EQ(Take(), Journal{"point 700,900 0"});
}

TEST_F(MainForm, StoredRecordMapsPointsIntoTheWritingArea) {
    WriteRecord();
    Create();
    Take();
    form_->PadCom1PadEvent(1224, 1324, 0);
    form_->PadCom1PadEvent(1600, 700, 0); // beyond the tablet: dropped
    EXPECT_EQ(Take(), Journal{"point 1024,1024 0"});
}

TEST_F(MainForm, StartTimerWaitsWhileThePositioningToolRuns) {
    Create();
    toolDuring_ = [this] {
        clock_.Advance(300); // the start timer fires during the wait: it must not start a second run
        clock_.Advance(300);
    };
    PlugFef3();
    Take();
    clock_.Advance(300);
    const Journal journal = Take();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "positioning"), 1);
    EXPECT_TRUE(form_->Root()->Enabled);
}

TEST_F(MainForm, DetachDisablesInputAndHidesTheCandidates) {
    WriteRecord();
    Create();
    auto& tablet = PlugFef3();
    clock_.Advance(300);
    Take();
    hid_->Unplug(tablet);
    EXPECT_EQ(Take(), (Journal{"tray 2 没有连接手写笔硬件！", "command 106"}));
    EXPECT_FALSE(form_->Root()->Enabled);
}

TEST_F(MainForm, CommandsTheMainFormHandles) {
    WriteRecord();
    Create();
    Take();
    for (int code : {cmDialogOpen, cmDialogClosed, 114, cmSendText}) form_->HandleCommand(code);
    EXPECT_EQ(Take(), (Journal{"menu manual", "menu auto"}));

    form_->HandleCommand(cmPositionKeys); // forced even though a record exists
    EXPECT_EQ(Take(), (Journal{"positioning", "layout 'Q'"}));

    form_->N1Click();
    clock_.Advance(299);
    EXPECT_TRUE(Take().empty());
    clock_.Advance(1);
    EXPECT_EQ(Take(), Journal{"close"});
    EXPECT_EQ(form_->Root(), nullptr);
    form_->PadCom1PadEvent(500, 500, 0); // after the end: dropped
}

TEST_F(MainForm, SeedRefusedTwiceIsShownAndInputStaysOff) {
    Create();
    auto device = std::make_unique<FakeHidDevice>(0x08F2, 0x6370); // no stored area: needs a record
    auto& tablet = hid_->Plug(std::move(device));
    tablet.failingSets = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Take();
    clock_.Advance(300);
    const Journal journal = Take();
    EXPECT_TRUE(Has(journal, "error set seed error")) << ::testing::PrintToString(journal);
    EXPECT_FALSE(form_->Root()->Enabled);
}

TEST_F(MainForm, RootThatCannotBeBuiltLeavesOnlyTheTray) {
    rootFails_ = true;
    Create();
    PlugFef3();
    clock_.Advance(1000);
    EXPECT_EQ(Take(), (Journal{"tray 2 没有连接手写笔硬件！", "error TRecog Init GLYPHEX Error"}));
    EXPECT_EQ(form_->Root(), nullptr);
}

// The splash stays until the clock in whole seconds is three past where it stood when the form was
// made: two to three seconds by where in the second that was.
TEST(Splash, StaysUntilTheThirdWholeSecondAfterTheForm) {
    const std::pair<std::int64_t, std::int64_t> tickToStay[] = {{0, 3000}, {5000, 3000}, {5001, 2999}, {5999, 2001}};
    for (const auto& [tick, stay] : tickToStay) EXPECT_EQ(TDarOdoroMain::SplashStayMs(tick), stay) << tick;
}

} // namespace
} // namespace scribo
