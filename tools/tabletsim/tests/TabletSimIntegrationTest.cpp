// The pad controller over the virtual HID component, fed by tabletsim running as a real process.
#include "pad/Calibration.h"
#include "pad/MapPoint.h"
#include "pad/PadController.h"
#include "platform/fake/ManualClock.h"
#include "platform/virtualhid/VirtualHidDeviceController.h"
#include "ink/InkLines.h"
#include "testing/SimulatorProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace scribo {
namespace {

using testing::SimulatorProcess;
using testing::WaitFor;

struct Pt {
    int x, y, state;
};

const std::string kInk = std::string(SCRIBO_SOURCE_DIR) + "/data/samples/tomoe-ja.ink.tsv";

class TabletSim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kInk)) << "the handwriting samples belong in the source tree: " << kInk;
        char pattern[] = "/tmp/scribo-tabletsim-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        socket_ = folder_ + "/tablet.sock";
    }
    void TearDown() override {
        pad_.reset();
        sim_.reset();
        std::filesystem::remove_all(folder_);
    }

    // With withInk false the simulator writes the samples of the program folder, as installed.
    void StartSimulator(std::vector<std::string> args, bool withInk = true) {
        if (withInk) args.insert(args.begin(), {"--ink", kInk});
        args.insert(args.begin(), {TABLETSIM_PATH, "--socket", socket_, "--rate", "1000"});
        sim_ = std::make_unique<SimulatorProcess>(args);
        ASSERT_TRUE(sim_->Running());
        ASSERT_TRUE(Wait([&] { return sim_->Said("listening"); }));
    }

    // The controller as the program creates it, recording points and attach changes.
    void StartController() {
        auto hid = std::make_unique<platform::virtualhid::VirtualHidDeviceController>(clock_, socket_);
        pad_ = std::make_unique<TPadController>(std::move(hid), clock_);
        pad_->OnPoint = [this](TPadController&, int x, int y, int s) { points_.push_back({x, y, s}); };
        pad_->SetAttachHandler([this](TPadController&, bool v) { attach_.push_back(v); });
        ASSERT_TRUE(Wait([&] { return sim_->Said("client connected"); }));
    }

    // The controller pauses between its requests on the manual clock, which is moved on as far as
    // real time has gone: the simulated tablet gets ready in real time.
    bool Wait(const std::function<bool()>& done) {
        return WaitFor(done, [&] {
            const auto elapsed = std::chrono::steady_clock::now() - started_;
            clock_.Advance(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() - clock_.NowMs());
        });
    }

    // Plays the first count samples and unplugs; the removal comes after every report.
    void PlayAndUnplug(int count, const std::function<void()>& afterPlay = {}) {
        sim_->Send("play " + std::to_string(count));
        ASSERT_TRUE(Wait([&] { return sim_->Said("played"); }));
        if (afterPlay) afterPlay();
        sim_->Send("unplug");
        ASSERT_TRUE(Wait([&] { return !attach_.empty() && !attach_.back(); }));
    }

    // The touching runs of the point stream, mapped as the main form maps them.
    std::vector<std::vector<RawPoint>> Strokes(const TCalibration& calibration, bool selfCalibrated) const {
        std::vector<std::vector<RawPoint>> strokes;
        bool inStroke = false;
        for (const Pt& p : points_) {
            const auto mapped = MapPoint({p.x, p.y}, calibration, selfCalibrated);
            EXPECT_TRUE(mapped.has_value()) << p.x << "," << p.y;
            if (!mapped || (mapped->X == 0 && mapped->Y == 0)) {
                inStroke = false;
                continue;
            }
            if (!inStroke) strokes.emplace_back();
            inStroke = true;
            strokes.back().push_back(*mapped);
        }
        return strokes;
    }

    // Every ink stroke comes back as one stroke whose ends are the ink's ends in writing-area
    // units (the simulator writes each character over the whole area; ink spans 0 to 1000).
    void ExpectStrokesOf(int count, const std::vector<std::vector<RawPoint>>& strokes, int tolerance) const {
        const std::vector<InkSample> ink = ReadInkLines(kInk).value_or(std::vector<InkSample>{});
        ASSERT_GE(ink.size(), static_cast<std::size_t>(count));
        std::vector<InkStroke> inkStrokes;
        for (int i = 0; i < count; ++i)
            inkStrokes.insert(inkStrokes.end(), ink[i].Strokes.begin(), ink[i].Strokes.end());
        ASSERT_EQ(strokes.size(), inkStrokes.size());
        auto near = [&](RawPoint got, InkPoint want) {
            return std::abs(got.X - want.X * 1024 / 1000) <= tolerance &&
                   std::abs(got.Y - want.Y * 1024 / 1000) <= tolerance;
        };
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            SCOPED_TRACE("stroke " + std::to_string(s));
            EXPECT_GE(strokes[s].size(), 2u);
            EXPECT_TRUE(near(strokes[s].front(), inkStrokes[s].front()));
            EXPECT_TRUE(near(strokes[s].back(), inkStrokes[s].back()));
            for (const RawPoint& p : strokes[s]) {
                EXPECT_TRUE(p.X >= 0 && p.X <= 1024 && p.Y >= 0 && p.Y <= 1024);
            }
        }
    }

    platform::fake::ManualClock clock_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::string folder_, socket_;
    std::unique_ptr<SimulatorProcess> sim_;
    std::unique_ptr<TPadController> pad_;
    std::vector<Pt> points_;
    std::vector<bool> attach_;
};

TEST_F(TabletSim, ScrambledTabletWithStoredAreaDeliversCharactersInAreaUnits) {
    // Ready only after a while, as a tablet that is still waking up: the area is read after that.
    StartSimulator(
        {"--model", "8f2_6370", "--stored-area", "200,300,1224,1324", "--area", "200,300,1224,1324", "--led", "150"});
    StartController();
    sim_->Send("plug");
    ASSERT_TRUE(Wait([&] { return pad_->Attached(); }));
    EXPECT_EQ(pad_->GetIdString(), "1267_0701");
    EXPECT_TRUE(sim_->Said("seeded"));

    PlayAndUnplug(3);
    EXPECT_EQ(attach_, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(pad_->GetIdString(), "");
    ExpectStrokesOf(3, Strokes(TCalibration{}, true), 1);
}

TEST_F(TabletSim, PlainTabletWithCalibrationDeliversCharactersAndKeys) {
    StartSimulator({"--model", "4b4_fef3", "--area", "159,383,1356,1316", "--plug"});
    ASSERT_TRUE(WriteCalibration({159, 383, 1356, 1316, 'M', false}, folder_));
    const TCalibration calibration = ReadCalibration(folder_);
    ASSERT_FALSE(calibration.Missing);
    StartController();
    ASSERT_TRUE(Wait([&] { return pad_->Attached(); }));
    EXPECT_NE(pad_->GetIdString(), "1267_0701");
    EXPECT_NE(pad_->GetIdString(), "");

    PlayAndUnplug(2, [&] {
        sim_->Send("press select");
        sim_->Send("release select");
        ASSERT_TRUE(Wait([&] { return sim_->Said("ok release"); }));
    });
    ASSERT_GE(points_.size(), 2u);
    const Pt pressed = points_[points_.size() - 2], released = points_.back();
    EXPECT_EQ(pressed.state, 2);
    EXPECT_EQ(released.state, 4);
    ExpectStrokesOf(2, Strokes(calibration, false), 2);
    EXPECT_EQ(attach_, (std::vector<bool>{false, true, false})) << "the connection is made after creation";
}

// Whoever drives the simulator by hand learns which character has no sample, and asking for the
// usage is no error.
TEST_F(TabletSim, NamesTheCharacterWithoutASampleAndHelpIsNoError) {
    StartSimulator({"--plug"});
    sim_->Send("write 乛");
    EXPECT_TRUE(Wait([&] { return sim_->Said("error: no sample of 乛"); }));
    const auto exitCode = [](const std::string& arguments) {
        const int status = std::system((std::string(TABLETSIM_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(exitCode("--help"), 0);
    EXPECT_EQ(exitCode("--no-such-option"), 2);
}

// Out of the box it writes digits and letters too, from the program folder's own samples.
TEST_F(TabletSim, WritesChineseDigitsAndLettersOfTheProgramFolder) {
    StartSimulator({"--model", "4b4_fef3", "--area", "159,383,1356,1316", "--plug"}, false);
    ASSERT_TRUE(WriteCalibration({159, 383, 1356, 1316, 'M', false}, folder_));
    const TCalibration calibration = ReadCalibration(folder_);
    StartController();
    ASSERT_TRUE(Wait([&] { return pad_->Attached(); }));
    const std::vector<std::string> text{"木", "2", "0", "2", "6", "H", "e", "l", "l", "o"};
    std::string line = "line ";
    for (const std::string& c : text) line += c;
    sim_->Send(line);
    ASSERT_TRUE(Wait([&] { return sim_->Said("played"); }));
    for (const std::string& said : sim_->Lines()) EXPECT_FALSE(said.starts_with("error")) << said;

    // The strokes of the first sample of each character, the one the simulator writes.
    std::map<std::string, std::size_t> strokes;
    for (const char* file : {"tomoe-ja.ink.tsv", "latin.ink.tsv"}) {
        const auto samples = ReadInkLines(std::string(SCRIBO_SOURCE_DIR) + "/data/samples/" + file);
        ASSERT_TRUE(samples) << file;
        for (const InkSample& s : *samples) strokes.emplace(s.Label, s.Strokes.size());
    }
    std::size_t written = 0;
    for (const std::string& c : text) written += strokes.at(c);
    EXPECT_EQ(Strokes(calibration, false).size(), written);
}

// Waiting for a simulator costs nothing while none runs: its socket appearing is what wakes the
// controller, whenever it starts, also again after one has ended.
TEST_F(TabletSim, SimulatorStartedAfterTheControllerIsFoundEachTime) {
    pad_ = std::make_unique<TPadController>(
        std::make_unique<platform::virtualhid::VirtualHidDeviceController>(clock_, socket_), clock_);
    pad_->SetAttachHandler([this](TPadController&, bool v) { attach_.push_back(v); });
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // The controller waits a while with nothing there.
        WaitFor([] { return false; }, [&] { clock_.ProcessEvents(); }, std::chrono::milliseconds(300));
        StartSimulator({"--model", "4b4_fef3", "--area", "159,383,1356,1316", "--plug"});
        ASSERT_TRUE(Wait([&] { return pad_->Attached(); }));
        sim_.reset(); // ends it, and with it the tablet
        ASSERT_TRUE(Wait([&] { return !pad_->Attached(); }));
    }
}

TEST_F(TabletSim, NoSimulatorMeansNoTabletWithoutFuss) {
    auto hid = std::make_unique<platform::virtualhid::VirtualHidDeviceController>(clock_, socket_);
    TPadController pad(std::move(hid), clock_);
    clock_.ProcessEvents();
    EXPECT_FALSE(pad.Attached());
}

} // namespace
} // namespace scribo
