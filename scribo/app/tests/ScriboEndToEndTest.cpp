// The real Scribo from the program folder on a private X desktop, with the tablet simulator and a
// text fixture: what the user writes must arrive in the focused application, and nothing may take
// the focus from it. Each case runs with no window manager, and under openbox with a system tray.
#include "scribo/app/tests/DesktopSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>
#include <fstream>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace scribo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The candidate windows stand at the right edge of the 1280-pixel screen.
constexpr int kMainWindowX = 1280 - 50, kWordWindowX = 1280 - 156, kWindowsY = 120;
int CandidateY(int n) { return kWindowsY + CandidateButtonY(n); }
// Centre of the association grid's cell in row 0, column c.
int WordCellX(int c) { return kWordWindowX + 4 + c * 98 / 4 + 12; }
constexpr int kWordCellY = kWindowsY + 122 + 10;

class ScriboOnTheDesktop : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        desktop_ = std::make_unique<DesktopSession>(DesktopSession::Options{GetParam(), GetParam()});
        desktop_->StartFixture({"--button"});
    }
    void TearDown() override {
        if (HasFailure()) {
            const std::string shot = ::testing::TempDir() + "scribo-e2e-failure.png";
            desktop_->Screenshot(shot);
            std::cerr << "screenshot: " << shot << "\n--- Scribo's log ---\n" << desktop_->ScriboLog();
        }
        desktop_.reset();
    }

    // Scribo with the simulated 6370 that keeps its own writing area; returns once input is on.
    Program* StartSelfCalibrated() {
        desktop_->StartSimulator(kSelfCalibratedTablet);
        Program* scribo = &desktop_->StartScribo({"--no-splash"});
        WaitForInput();
        return scribo;
    }
    void WaitForInput() {
        EXPECT_TRUE(Eventually([&] { return desktop_->ScriboLog().find("input enabled") != std::string::npos; }))
            << desktop_->ScriboLog();
    }
    // One character written where the tablet's area is, then the pen-up pause.
    void Write(const std::string& character) { ASSERT_TRUE(desktop_->Command("write " + character, "played")); }
    void WriteAndExpect(const std::string& character, const std::string& text) {
        Write(character);
        ASSERT_TRUE(desktop_->WaitForFixtureText(text)) << "field holds \"" << desktop_->FixtureText() << "\"";
    }
    bool FixtureHasFocus() const { return desktop_->FocusWindow() == desktop_->FindWindow("Text fixture"); }
    // The candidate windows on screen, known by their sizes (the tray icon is Scribo's too).
    int VisibleCandidateWindows() const {
        std::istringstream windows(desktop_->RunTool({"xdotool", "search", "--onlyvisible", "--class", "Scribo"}));
        int count = 0;
        for (unsigned long window; windows >> window;) {
            const auto rect = desktop_->WindowRect(window);
            count += (rect.width == 42 && rect.height == 318) || (rect.width == 106 && rect.height == 185);
        }
        return count;
    }

    std::unique_ptr<DesktopSession> desktop_;
};

TEST_P(ScriboOnTheDesktop, HandwritingArrivesInTheFocusedField) {
    StartSelfCalibrated();
    WriteAndExpect("中", "中");
    WriteAndExpect("文", "中文");
    EXPECT_TRUE(FixtureHasFocus());
}

// A line written in one go is typed as written once the pen rests, after what came before. The
// lines are among those MainObj.LinesWrittenInOneGoAreTypedAsWritten reads exactly. The case
// takes 20 s, and the window manager has no part in reading lines: one desktop is enough.
TEST_P(ScriboOnTheDesktop, LinesWrittenInOneGoArriveAsWritten) {
    if (GetParam()) GTEST_SKIP() << "the lines are read the same under a window manager";
    StartSelfCalibrated();
    std::string typed;
    for (const std::string line : {"今天天气很好", "中国人大学生"}) {
        ASSERT_TRUE(desktop_->Command("line " + line, "played")) << line;
        typed += line;
        ASSERT_TRUE(desktop_->WaitForFixtureText(typed)) << "field holds \"" << desktop_->FixtureText() << "\"";
    }
    EXPECT_TRUE(FixtureHasFocus());
}

TEST_P(ScriboOnTheDesktop, CandidateClickCorrectsAndTheDeleteKeyStepsBack) {
    StartSelfCalibrated();
    WriteAndExpect("中", "中");
    WriteAndExpect("文", "中文");
    desktop_->ClickAt(kMainWindowX + kCandidateButtonX, CandidateY(2)); // the second candidate of 文
    ASSERT_TRUE(Eventually([&] {
        return desktop_->FixtureText().size() == std::string("中文").size() && desktop_->FixtureText() != "中文";
    })) << desktop_->FixtureText();
    EXPECT_EQ(desktop_->FixtureText().substr(0, 3), "中");
    EXPECT_TRUE(FixtureHasFocus()) << "a click on the candidate window took the focus";

    ASSERT_TRUE(desktop_->Command("press delete", "ok press"));
    ASSERT_TRUE(desktop_->Command("release delete", "ok release"));
    EXPECT_TRUE(desktop_->WaitForFixtureText("中"));
    EXPECT_TRUE(FixtureHasFocus());
}

TEST_P(ScriboOnTheDesktop, AssociationWordFollowsTheCharacter) {
    StartSelfCalibrated();
    WriteAndExpect("文", "文");
    desktop_->ClickAt(WordCellX(0), kWordCellY);
    ASSERT_TRUE(Eventually([&] { return desktop_->FixtureText().size() == 2 * std::string("文").size(); }))
        << desktop_->FixtureText();
    EXPECT_EQ(desktop_->FixtureText().substr(0, 3), "文");
    EXPECT_TRUE(FixtureHasFocus());
}

TEST_P(ScriboOnTheDesktop, CommaKeyTypesAndTheModeKeyTurnsThePenIntoAMouse) {
    StartSelfCalibrated();
    ASSERT_TRUE(desktop_->Command("tap ，", "played"));
    ASSERT_TRUE(desktop_->WaitForFixtureText("，")) << desktop_->FixtureText();

    // The switch key: mouse mode. The pen then moves the pointer like a touch pad, and a tap
    // clicks where the pointer is.
    ASSERT_TRUE(desktop_->Command("press switch", "ok press"));
    ASSERT_TRUE(desktop_->Command("release switch", "ok release"));
    const auto field = desktop_->WindowRect(desktop_->FindWindow("Text fixture"));
    desktop_->RunTool({"xdotool", "mousemove", std::to_string(field.x + 425), std::to_string(field.y + 19)});
    ASSERT_TRUE(desktop_->Command("hold 512 512 3", "played"));
    EXPECT_TRUE(desktop_->WaitForFixtureText("，[clicked]")) << desktop_->FixtureText();
}

TEST_P(ScriboOnTheDesktop, TabletWithoutARecordGetsOneFromThePositioningTool) {
    // A program folder whose positioning tool is a stand-in that stores a record at once.
    const std::string folder = desktop_->Folder() + "/program/";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(SCRIBO_PROGRAM_FOLDER))
        fs::create_symlink(entry.path(), folder + entry.path().filename().string());
    fs::remove(folder + "Padwright");
    std::ofstream(folder + "Padwright") << "#!/bin/sh\n"
                                           "printf '[Calibration]\\nLeft=159\\nTop=383\\nRight=1356\\nBottom=1316\\n"
                                           "LayoutType=M\\n' > \"$SCRIBO_CONFIG_HOME/Calibration.ini\"\n"
                                           "echo \"$1\" > \"$SCRIBO_CONFIG_HOME/positioning-argument\"\n";
    fs::permissions(folder + "Padwright", fs::perms::owner_all);

    desktop_->StartSimulator({"--model", "4b4_fef3", "--plug", "--rate", "200"});
    desktop_->StartScribo({"--no-splash"}, folder);
    ASSERT_TRUE(Eventually([&] { return desktop_->ScriboLog().find("input enabled") != std::string::npos; }))
        << desktop_->ScriboLog();
    std::string argument;
    std::getline(std::ifstream(desktop_->ConfigFolder() + "positioning-argument"), argument);
    EXPECT_EQ(argument, folder);
    WriteAndExpect("中", "中");
}

TEST_P(ScriboOnTheDesktop, OneInstanceAndItsMenuEndsItReleasingTheGuard) {
    Program& first = *StartSelfCalibrated();
    Program& second = desktop_->StartScribo({"--no-splash"});
    EXPECT_EQ(second.WaitForExit(5s), 0) << "a second Scribo must end at once";
    EXPECT_FALSE(first.WaitForExit(0ms).has_value());

    WriteAndExpect("中", "中");                           // shows the candidate windows
    desktop_->ClickAt(kMainWindowX + 13, kWindowsY + 13); // the menu picture
    std::this_thread::sleep_for(500ms);
    desktop_->RunTool({"xdotool", "key", "Up", "Return"}); // "退出", the last item
    EXPECT_TRUE(first.WaitForExit(10s).has_value()) << "\"退出\" did not end Scribo";
    ASSERT_TRUE(Eventually([&] {
        const int fd = ::open((desktop_->RuntimeFolder() + "RoZuvUveziKernal.lock").c_str(), O_RDWR);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        return free;
    })) << "the guard was not released";
}

TEST_P(ScriboOnTheDesktop, UnpluggingHidesTheWindowsAndPluggingInResumes) {
    StartSelfCalibrated();
    WriteAndExpect("中", "中");
    ASSERT_GT(VisibleCandidateWindows(), 0);
    ASSERT_TRUE(desktop_->Command("unplug", "unplugged"));
    EXPECT_TRUE(Eventually([&] { return VisibleCandidateWindows() == 0; }));
    ASSERT_TRUE(desktop_->Command("plug", "plugged"));
    ASSERT_TRUE(Eventually([&] {
        const std::string log = desktop_->ScriboLog();
        return log.rfind("input enabled") > log.find("tablet detached");
    }));
    WriteAndExpect("文", "中文");
}

// Without a tablet: the writing pad. A character drawn on it with the mouse is typed into the
// focused field, and its printed comma key types a comma; the pad never takes the focus.
TEST_P(ScriboOnTheDesktop, WritingPadWritesIntoTheFocusedField) {
    desktop_->StartScribo({"--no-splash", "--pad"});
    const unsigned long pad = desktop_->WaitForWindow("Scribo 手写板");
    ASSERT_NE(pad, 0u) << desktop_->ScriboLog();
    WaitForInput();
    const auto [x, y, width, height] = desktop_->WindowRect(pad);
    ASSERT_GT(width, 100);
    // The pad's whole client area is the writing area, 0..1024 on each axis.
    auto at = [&](int ux, int uy) {
        return std::vector<std::string>{std::to_string(x + ux * width / 1024), std::to_string(y + uy * height / 1024)};
    };
    std::vector<std::string> stroke{"xdotool", "mousemove"};
    for (const auto& part : at(200, 420)) stroke.push_back(part);
    stroke.insert(stroke.end(), {"mousedown", "1"});
    for (int ux = 240; ux <= 820; ux += 40) {
        stroke.push_back("mousemove");
        for (const auto& part : at(ux, 420)) stroke.push_back(part);
        stroke.insert(stroke.end(), {"sleep", "0.01"});
    }
    stroke.insert(stroke.end(), {"mouseup", "1"});
    desktop_->RunTool(stroke);
    ASSERT_TRUE(desktop_->WaitForFixtureText("一")) << desktop_->FixtureText();

    const auto comma = at(56, 900); // the comma key of the blank layout
    desktop_->ClickAt(std::stoi(comma[0]), std::stoi(comma[1]));
    EXPECT_TRUE(desktop_->WaitForFixtureText("一，")) << desktop_->FixtureText();
    EXPECT_TRUE(FixtureHasFocus());
}

// With the splash, the pad is painted as soon as it is on the screen: the program runs while the
// splash stands, instead of leaving the pad black until the splash has gone.
TEST_P(ScriboOnTheDesktop, ThePadPaintsAtOnceWhileTheSplashStands) {
    desktop_->StartScribo({"--pad"});
    const unsigned long pad = desktop_->WaitForWindow("Scribo 手写板");
    ASSERT_NE(pad, 0u) << desktop_->ScriboLog();
    const auto [x, y, width, height] = desktop_->WindowRect(pad);
    const std::string at = "1x1+" + std::to_string(x + width / 4) + "+" + std::to_string(y + height / 4);
    const auto paper = [&] {
        return desktop_->RunTool({"import", "-window", "root", "-crop", at, "txt:-"}).find("srgb(250,249,244)") !=
               std::string::npos;
    };
    EXPECT_TRUE(Eventually(paper, 1500ms)) << "the pad is not painted while the splash stands";
}

// Starting Scribo again while it runs brings its pad back: the second start asks the running one
// and ends. Options the program does not know are refused with the usage.
TEST_P(ScriboOnTheDesktop, ASecondStartShowsTheRunningPad) {
    desktop_->StartScribo({"--no-splash", "--pad"});
    const unsigned long pad = desktop_->WaitForWindow("Scribo 手写板");
    ASSERT_NE(pad, 0u) << desktop_->ScriboLog();
    WaitForInput();
    const auto padShown = [&] {
        return !desktop_->RunTool({"xdotool", "search", "--onlyvisible", "--name", "^Scribo 手写板$"}).empty();
    };
    desktop_->RunTool({"xdotool", "windowunmap", "--sync", std::to_string(pad)});
    ASSERT_TRUE(Eventually([&] { return !padShown(); }));

    Program& second = desktop_->StartScribo({"--no-splash"});
    EXPECT_EQ(second.WaitForExit(5s), 0) << "a second Scribo must end at once";
    EXPECT_TRUE(Eventually(padShown)) << "the second start did not bring the pad back\n" << desktop_->ScriboLog();

    Program& wrong = desktop_->StartScribo({"--no-such-option"});
    EXPECT_EQ(wrong.WaitForExit(5s), 2);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScriboOnTheDesktop, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "UnderOpenboxWithTray" : "NoWindowManager"; });

} // namespace
} // namespace scribo::testing
