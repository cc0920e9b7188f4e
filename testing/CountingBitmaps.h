#pragma once

#include "platform/BitmapFactory.h"
#include "platform/qt/ImageCanvas.h"

#include <algorithm>
#include <memory>

namespace scribo::testing {

// Makes image bitmaps and keeps count of them: how many are alive, and the largest ever made, so a
// test can tell whether anything held a screen's worth of pixels.
class CountingBitmaps : public platform::BitmapFactory {
public:
    std::unique_ptr<platform::Canvas> CreateBitmap(platform::Size size) override {
        ++live_;
        largest_ = std::max(largest_, static_cast<long>(size.Width) * size.Height);
        return std::make_unique<Counted>(size, live_);
    }

    int Live() const { return live_; }
    // Pixels of the largest bitmap made so far.
    long Largest() const { return largest_; }

private:
    class Counted : public platform::qt::ImageCanvas {
    public:
        Counted(platform::Size size, int& live) : ImageCanvas(size), live_(live) {}
        ~Counted() override { --live_; }

    private:
        int& live_;
    };

    int live_ = 0;
    long largest_ = 0;
};

} // namespace scribo::testing
