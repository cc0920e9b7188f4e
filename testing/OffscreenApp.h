#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace scribo::platform::qt::testing {

// One Qt application of the given class on the offscreen platform for the whole test program, so
// that tests need no display. Created before the first test and destroyed after the last.
template <typename Application> class OffscreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = std::make_unique<Application>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "scribo";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Application> app_;
};

#ifndef SCRIBO_OFFSCREEN_WIDGETS
inline ::testing::Environment* const kOffscreenApp =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment<QGuiApplication>);
#endif

} // namespace scribo::platform::qt::testing
