/*
 * Reports a screen size held in memory, 1024 by 768 unless the constructor or setter gives
 * another.
 */
#pragma once

#include "platform/Screen.h"

namespace scribo::platform::fake {

class FakeScreen : public Screen {
public:
    explicit FakeScreen(Size size = {1024, 768}) : size_(size) {}
    Size ScreenSize() const override { return size_; }
    void SetScreenSize(Size size) { size_ = size; }

private:
    Size size_;
};

} // namespace scribo::platform::fake
