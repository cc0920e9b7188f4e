/*
 * Joins a local HID controller and a window through one shared tablet.
 */
#include "writingpad/WritingPad.h"

#include "platform/virtualhid/LocalHidDeviceController.h"

namespace scribo {

WritingPad CreateWritingPad(const std::string& keysFolder) {
    auto tablet = std::make_shared<WritingPadTablet>();
    auto controller = std::make_unique<platform::virtualhid::LocalHidDeviceController>();
    controller->Plug(tablet);
    // Braces evaluate left to right: if reading the keys throws, the controller already moved is
    // destroyed.
    return {std::move(controller), std::make_unique<WritingPadWindow>(tablet, ReadPrintedKeys(keysFolder))};
}

} // namespace scribo
