#pragma once

#include "platform/PictureClipboard.h"

namespace scribo::platform::qt {

// The clipboard of the running QGuiApplication. Pictures must be ImageCanvas canvases; they are
// offered as 24-bit images (other programs may ask for PNG, BMP and the other image formats).
class QtPictureClipboard : public PictureClipboard {
public:
    void SetPicture(const Canvas& picture) override;
};

} // namespace scribo::platform::qt
