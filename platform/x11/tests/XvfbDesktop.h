#pragma once

#include "ink/render/tests/XvfbServer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace scribo::testing {

// A private X server and one QApplication on it for the whole test program: created before the
// first test, destroyed after the last. Register it with ::testing::AddGlobalTestEnvironment.
class XvfbDesktop : public ::testing::Environment {
public:
    void SetUp() override {
        server_ = std::make_unique<XvfbServer>();
        setenv("DISPLAY", server_->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        app_.reset();
        server_.reset();
    }

private:
    int argc_ = 1;
    char name_[8] = "scribo";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<QApplication> app_;
};

} // namespace scribo::testing
