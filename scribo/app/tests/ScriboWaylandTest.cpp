// The real Scribo in a Wayland session: sway with Xwayland, fcitx5 as the input method and a GTK 3
// text field running natively on Wayland. What is written with the tablet, and separately on the
// writing pad, must arrive in the native field through fcitx5; a click on a candidate corrects it;
// and the keyboard focus, with fcitx5's input context, stays in the field throughout. Skips with
// the reason where the desktop cannot be made (see WaylandDesktop::Unavailable).
#include "scribo/app/tests/DesktopSession.h"
#include "scribo/app/tests/WaylandDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <optional>
#include <thread>

#ifndef GTKFIXTURE_PATH
#define GTKFIXTURE_PATH "" // not built: WaylandDesktop::Unavailable() skips every case
#endif

namespace scribo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kFieldTitle = "GTK fixture";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One character of the development samples, its strokes as lists of points (0..1000, y down).
std::vector<std::vector<std::pair<int, int>>> SampleStrokes(const std::string& character) {
    std::ifstream samples(SCRIBO_INK_SAMPLES);
    for (std::string line; std::getline(samples, line);) {
        if (!line.starts_with(character + "\t")) continue;
        std::istringstream fields(line.substr(character.size() + 1));
        std::string strokes;
        std::getline(fields, strokes, '\t');
        std::vector<std::vector<std::pair<int, int>>> result;
        std::istringstream each(strokes);
        for (std::string stroke; std::getline(each, stroke, ';');) {
            std::istringstream points(stroke);
            result.emplace_back();
            for (std::string point; points >> point;) {
                const auto comma = point.find(',');
                result.back().emplace_back(std::stoi(point.substr(0, comma)), std::stoi(point.substr(comma + 1)));
            }
        }
        return result;
    }
    return {};
}

class ScriboInAWaylandSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = WaylandDesktop::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        desktop_ = std::make_unique<WaylandDesktop>();
        field_ = desktop_->Folder() + "/field.txt";
        ::setenv("GDK_BACKEND", "wayland", 1);
        // GTK's own Wayland input method: the compositor's text-input protocol, which sway hands to
        // fcitx5's waylandim addon.
        ::setenv("GTK_IM_MODULE", "wayland", 1);
        target_ = desktop_->Start(GTKFIXTURE_PATH, {field_}, desktop_->Folder() + "/gtkfixture.log");
        ASSERT_TRUE(Eventually([&] { return fs::exists(field_); }, 30s)) << "the GTK field never got the focus";
        ASSERT_TRUE(Eventually([&] { return desktop_->InputMethodHasFocus(); }, 30s))
            << "fcitx5 never saw the native field take the focus\n"
            << ReadFile(desktop_->Folder() + "/fcitx5.log");
        ::unsetenv("GDK_BACKEND");
        ::unsetenv("GTK_IM_MODULE");
        ::setenv("SCRIBO_HOME", SCRIBO_PROGRAM_FOLDER, 1);
        ::setenv("SCRIBO_CONFIG_HOME", (desktop_->Folder() + "/config/").c_str(), 1);
        ::setenv("SCRIBO_TABLET", ("virtual:" + TabletSocket()).c_str(), 1);
    }
    void TearDown() override {
        if (desktop_ && HasFailure()) {
            const std::string shot = ::testing::TempDir() + "scribo-wayland-failure.png";
            desktop_->Screenshot(shot);
            std::cerr << "screenshot: " << shot << "\n--- Scribo's log ---\n" << ScriboLog();
        }
        if (desktop_ && std::getenv("SCRIBO_WAYLAND_SCREENSHOT"))
            desktop_->Screenshot(std::getenv("SCRIBO_WAYLAND_SCREENSHOT"));
        scribo_.reset();
        simulator_.reset();
        target_.reset();
        desktop_.reset();
    }

    std::string TabletSocket() const { return desktop_->RuntimeFolder() + "/tablet.sock"; }
    std::string FieldText() const { return ReadFile(field_); }
    bool WaitForFieldText(const std::string& expected) {
        return Eventually([&] { return FieldText() == expected; }, 20s);
    }
    std::string ScriboLog() const { return ReadFile(desktop_->Folder() + "/scribo.log"); }

    void StartScribo(std::vector<std::string> args) {
        args.insert(args.begin(), "--no-splash");
        scribo_ =
            desktop_->Start(std::string(SCRIBO_PROGRAM_FOLDER) + "Scribo", args, desktop_->Folder() + "/scribo.log");
        ASSERT_TRUE(Eventually([&] { return ScriboLog().find("input enabled") != std::string::npos; }, 30s))
            << ScriboLog();
    }

    // The main candidate window (the one far taller than wide) once it shows, or nothing. sway
    // keeps floating windows 75 pixels wide at least, so its width is not the program's 42.
    std::optional<XDesktop::Rect> CandidateWindow() const {
        std::optional<XDesktop::Rect> found;
        Eventually([&] {
            for (const auto& [window, rect] : desktop_->XWindows("Scribo"))
                if (rect.height > 2 * rect.width) found = rect;
            return found.has_value();
        });
        return found;
    }

    // Clicks the second candidate of the last character and checks that it replaced that
    // character in the field, with the focus still there.
    void CorrectTheLastCharacterWithACandidate(const std::string& typed) {
        const auto window = CandidateWindow();
        ASSERT_TRUE(window) << "no candidate window under Xwayland";
        desktop_->ClickAt(window->x + kCandidateButtonX, window->y + CandidateButtonY(2));
        ASSERT_TRUE(Eventually(
            [&] {
                const std::string text = FieldText();
                return text.size() == typed.size() && text != typed;
            },
            20s))
            << "the field holds \"" << FieldText() << "\"";
        EXPECT_EQ(FieldText().substr(0, typed.size() - 3), typed.substr(0, typed.size() - 3));
        ExpectTheFieldKeepsTheFocus();
    }

    void ExpectTheFieldKeepsTheFocus() {
        EXPECT_EQ(desktop_->FocusedTitle(), kFieldTitle) << "a window of Scribo's took the keyboard focus";
        EXPECT_TRUE(desktop_->InputMethodHasFocus()) << "fcitx5 lost the field's input context";
    }

    std::unique_ptr<WaylandDesktop> desktop_;
    std::string field_;
    std::unique_ptr<Program> target_, scribo_;
    std::unique_ptr<SimulatorProcess> simulator_;
};

TEST_F(ScriboInAWaylandSession, TabletHandwritingReachesANativeFieldAndACandidateCorrectsIt) {
    std::vector<std::string> simulator{TABLETSIM_PATH, "--socket", TabletSocket(), "--ink", SCRIBO_INK_SAMPLES};
    simulator.insert(simulator.end(), kSelfCalibratedTablet.begin(), kSelfCalibratedTablet.end());
    simulator_ = std::make_unique<SimulatorProcess>(desktop_->AsUser(simulator));
    ASSERT_TRUE(Eventually([&] { return simulator_->Said("listening"); })) << "tabletsim did not start";
    StartScribo({});
    std::string typed;
    for (const std::string character : {"中", "文"}) {
        simulator_->Send("write " + character);
        ASSERT_TRUE(Eventually([&] { return simulator_->Said("played"); }, 20s));
        typed += character;
        ASSERT_TRUE(WaitForFieldText(typed)) << "the field holds \"" << FieldText() << "\"\n" << ScriboLog();
    }
    EXPECT_NE(ScriboLog().find("text goes IM (fcitx5)"), std::string::npos) << ScriboLog();
    CorrectTheLastCharacterWithACandidate(typed);

    // What cannot reach native windows is off, each said once.
    const std::string log = ScriboLog();
    for (const char* off : {"the ink over other windows and the signature mode are off", "the pen as a mouse is off",
                            "the active window is not read"}) {
        const auto at = log.find(off);
        EXPECT_NE(at, std::string::npos) << off << "\n" << log;
        EXPECT_EQ(log.find(off, at + 1), std::string::npos) << off << " said twice";
    }
}

// The pad is an X11 window under Xwayland; sway hands it the drags of the pointer and must leave
// the focus where it is.
TEST_F(ScriboInAWaylandSession, WritingPadWritesIntoANativeFieldAndKeepsItsFocus) {
    StartScribo({"--pad"});
    unsigned long pad = 0;
    ASSERT_TRUE(Eventually([&] { return (pad = desktop_->FindXWindow("Scribo 手写板")) != 0; }, 20s)) << ScriboLog();
    XDesktop::Rect area;
    ASSERT_TRUE(Eventually([&] {
        area = desktop_->XWindowRect(pad);
        return area.width > 100 && area.height > 100;
    }));
    // The pad's client area is its writing area, 0..1024 on each axis; the keys take its lower part.
    const auto at = [&](int x, int y) {
        return std::pair{area.x + (120 + x * 3 / 4) * area.width / 1024,
                         area.y + (40 + y * 3 / 4) * area.height / 1024};
    };
    std::string typed;
    for (const std::string character : {"中", "文"}) {
        const auto strokes = SampleStrokes(character);
        ASSERT_FALSE(strokes.empty()) << character << " is not among the samples";
        for (const auto& stroke : strokes) {
            desktop_->MoveTo(at(stroke[0].first, stroke[0].second).first, at(stroke[0].first, stroke[0].second).second);
            desktop_->Press();
            for (std::size_t i = 1; i < stroke.size(); ++i) {
                // Points every 20 units along each line, as a hand's drag gives them.
                const auto [x0, y0] = stroke[i - 1];
                const auto [x1, y1] = stroke[i];
                const int steps = std::max(1, std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 20);
                for (int s = 1; s <= steps; ++s) {
                    const auto [x, y] = at(x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps);
                    desktop_->MoveTo(x, y);
                    std::this_thread::sleep_for(5ms);
                }
            }
            desktop_->Release();
        }
        typed += character;
        ASSERT_TRUE(WaitForFieldText(typed)) << "the field holds \"" << FieldText() << "\"\n" << ScriboLog();
        ExpectTheFieldKeepsTheFocus();
    }
}

} // namespace
} // namespace scribo::testing
