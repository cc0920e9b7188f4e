#pragma once

#include "platform/Canvas.h"

namespace scribo::platform {

// The desktop's clipboard, for pictures. The picture is copied; the clipboard keeps serving it to
// other programs until something else takes the clipboard.
class PictureClipboard {
public:
    virtual ~PictureClipboard() = default;
    // Offers picture as a 24-bit image without transparency.
    virtual void SetPicture(const Canvas& picture) = 0;
};

} // namespace scribo::platform
