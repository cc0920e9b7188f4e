#pragma once

#include "ink/render/tests/XvfbServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace scribo::testing {

// A program of the desktop, started with an argument list and ended with the test.
class DesktopProgram {
public:
    DesktopProgram(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~DesktopProgram() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

// One X server for the test program, with a window manager when one is installed (it gives the
// focus to new windows, as on a desktop), and a QCoreApplication for the event loop.
class X11Desktop : public ::testing::Environment {
public:
    void SetUp() override {
        server_ = std::make_unique<XvfbServer>();
        setenv("DISPLAY", server_->Display().c_str(), 1);
        windowManager_ = std::make_unique<DesktopProgram>(std::vector<std::string>{"openbox"});
        app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        app_.reset();
        windowManager_.reset();
        server_.reset();
    }

private:
    int argc_ = 1;
    char name_[8] = "scribo";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<DesktopProgram> windowManager_;
    std::unique_ptr<QCoreApplication> app_;
};

// Keeps the event loop running until done() or the timeout; done()'s last answer.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace scribo::testing
