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

} // namespace
