#pragma once

#include "platform/Canvas.h"

#include <memory>

namespace scribo::platform {

// Makes off-screen bitmaps that can be copied to and from any canvas of the same family.
class BitmapFactory {
public:
    virtual ~BitmapFactory() = default;
    virtual std::unique_ptr<Canvas> CreateBitmap(Size size) = 0;
};

} // namespace scribo::platform
