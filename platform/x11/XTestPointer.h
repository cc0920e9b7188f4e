#pragma once

#include "platform/PointerOutput.h"

#include <string>

struct _XDisplay;

namespace scribo::platform::x11 {

// The mouse pointer driven through the XTest extension, as if a real mouse moved and clicked:
// relative motion goes through the server's pointer acceleration like a mouse's.
class XTestPointer : public PointerOutput {
public:
    // Opens its own connection to displayName (the DISPLAY variable when empty). Throws
    // scribo::Exception when the display cannot be opened or lacks XTest.
    explicit XTestPointer(const std::string& displayName = {});
    ~XTestPointer() override;
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    void SendButtons(int flags) override;
    void MoveBy(int dx, int dy) override;
    void Beep() override;

private:
    _XDisplay* display_ = nullptr;
};

} // namespace scribo::platform::x11
