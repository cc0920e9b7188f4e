#pragma once

#include "testing/XDesktop.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace scribo::testing {

// A private X desktop and one Qt application of the given class on it for the whole test program:
// created before the first test, destroyed after the last. Register it with
// ::testing::AddGlobalTestEnvironment.
template <typename Application = QApplication> class XDesktopEnvironment : public ::testing::Environment {
public:
    explicit XDesktopEnvironment(bool windowManager = false) { options_.windowManager = windowManager; }

    void SetUp() override {
        desktop_ = std::make_unique<XDesktop>(options_);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app_ = std::make_unique<Application>(argc_, argv_);
    }
    void TearDown() override {
        app_.reset();
        desktop_.reset();
    }

    XDesktop& Desktop() { return *desktop_; }

private:
    XDesktop::Options options_;
    int argc_ = 1;
    char name_[8] = "scribo";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<XDesktop> desktop_;
    std::unique_ptr<Application> app_;
};

// WaitFor with Qt's events delivered between polls.
inline bool ProcessEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return WaitFor(
        done, [] { QCoreApplication::processEvents(); }, limit, std::chrono::milliseconds(1));
}

} // namespace scribo::testing
