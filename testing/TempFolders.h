/*
 * Gives each test a fresh folder tree and points the program's environment variables into it.
 * SetUp makes the tree and saves each old value before replacing it; TearDown puts the values back
 * and deletes the tree. A derived fixture with its own SetUp or TearDown has to call these too.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace scribo::testing {

// A configuration folder and a program folder of the test's own, so that nothing touches the
// build's folders or the user's. The environment is put back afterwards.
class TempFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // folders.
        root_ =
            std::filesystem::temp_directory_path() / ("scribo-settings-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "program");
        // The config folder is named but not created, so a test starts without one; Write makes it
        // when needed.
        Remember("SCRIBO_CONFIG_HOME", (root_ / "config/").string());
        Remember("SCRIBO_HOME", (root_ / "program/").string());
        Remember("XDG_CONFIG_HOME", (root_ / "xdg").string());
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset before is removed again, not left as an empty string.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::filesystem::remove_all(root_);
    }

    // Without a name the result ends in a slash, since appending an empty path adds the separator.
    std::string Config(const std::string& name = "") const { return (root_ / "config" / name).string(); }
    std::string Program(const std::string& name = "") const { return (root_ / "program" / name).string(); }
    std::string Root(const std::string& name = "") const { return (root_ / name).string(); }

    static void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, just like an empty one.
    static std::string Read(const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

private:
    void Remember(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace scribo::testing
