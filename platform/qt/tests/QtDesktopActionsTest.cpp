#include "platform/qt/QtDesktopActions.h"

#include "testing/OffscreenApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using scribo::platform::qt::QtDesktopActions;

// A private PATH of stand-in programs that note how they were called, and a private data folder
// for desktop entries. Restores the environment afterwards.
class FakeDesktopPrograms : public ::testing::Test {
protected:
    FakeDesktopPrograms() {
        std::string pattern = (fs::temp_directory_path() / "scribo-desktop-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "share/applications");
        savedPath_ = std::getenv("PATH");
        setenv("PATH", (root_ / "bin").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
    }
    ~FakeDesktopPrograms() override {
        setenv("PATH", savedPath_.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(root_);
    }

    // A program that writes its name and each argument on a line of its own to calls/<name>.
    void AddProgram(const std::string& name, const std::string& output = {}) {
        const fs::path path = root_ / "bin" / name;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" << (root_ / name).string()
                            << ".tmp'\n/bin/mv '" << (root_ / name).string() << ".tmp' '" << (root_ / name).string()
                            << ".call'\nprintf '%s\\n' '" << output << "'\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // What the program was called with, waiting for it up to five seconds.
    std::string CallOf(const std::string& name) {
        const fs::path file = root_ / (name + ".call");
        for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
    std::string savedPath_;
    QtDesktopActions desktop;
};

TEST_F(FakeDesktopPrograms, AnAddressReachesXdgOpenAsOneArgument) {
    AddProgram("xdg-open");
    const std::string url = "http://example.org/a b;touch $HOME/x`id`";
    desktop.OpenUrl(url);
    EXPECT_EQ(CallOf("xdg-open"), (root_ / "bin/xdg-open").string() + "\n" + url + "\n");
}

TEST_F(FakeDesktopPrograms, TheFirstInstalledCalculatorOfTheListStarts) {
    AddProgram("xcalc");
    AddProgram("kcalc");
    desktop.StartCalculator();
    EXPECT_EQ(CallOf("kcalc"), (root_ / "bin/kcalc").string() + "\n");
    EXPECT_FALSE(fs::exists(root_ / "xcalc.call"));
}

TEST_F(FakeDesktopPrograms, TheBrowserIsTheProgramOfTheDefaultDesktopEntry) {
    AddProgram("xdg-settings", "webby.desktop");
    AddProgram("webby");
    std::ofstream(root_ / "share/applications/webby.desktop")
        << "[Desktop Entry]\nName=Webby\nExec=webby --new-window %u\n[Desktop Action private]\nExec=other\n";
    EXPECT_EQ(desktop.FindBrowser(), (root_ / "bin/webby").string());
}

// The desktop entry is read by the rules all our INI files share (platform/IniText.h). Where
// those differ from the reader this one used to have, the case says what the old one found.
TEST_F(FakeDesktopPrograms, ReadsTheDesktopEntryByTheSharedIniRules) {
    AddProgram("xdg-settings", "webby.desktop");
    AddProgram("webby");
    const std::string webby = (root_ / "bin/webby").string();
    const struct {
        const char* text;
        std::string browser;
    } cases[] = {
        {"# Exec=other\n[Desktop Entry]\nName=Webby\nExec=webby %u\n", webby},
        {"\xEF\xBB\xBF[Desktop Entry]\r\nExec=webby\r\n", webby},
        {"[Desktop Entry]\nExec=not-installed --new\n", "not-installed"},
        {"[Desktop Entry]\nExec=\n", ""},
        {"[Desktop Entry]\nName=Webby\n[Desktop Action new]\nExec=webby\n", ""},
        {"[Desktop Entry]\nExec = webby\n", webby},                         // was "": blanks around '='
        {"[desktop entry]\nEXEC=webby\n", webby},                           // was "": case
        {"[Desktop Entry]\nName=Webby\n[Desktop Entry]\nExec=webby\n", ""}, // groups were merged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(root_ / "share/applications/webby.desktop", std::ios::binary) << c.text;
        EXPECT_EQ(desktop.FindBrowser(), c.browser);
    }
}

TEST_F(FakeDesktopPrograms, WithoutADefaultTheAlternativeOrNothingServes) {
    EXPECT_EQ(desktop.FindBrowser(), "");
    AddProgram("x-www-browser");
    EXPECT_EQ(desktop.FindBrowser(), (root_ / "bin/x-www-browser").string());
}

} // namespace
