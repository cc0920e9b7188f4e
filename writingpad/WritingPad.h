#pragma once

#include "platform/HidDeviceController.h"
#include "writingpad/WritingPadWindow.h"

#include <memory>
#include <string>

namespace scribo {

// The writing pad as a program installs it: the HID component with the pad's tablet plugged in
// (for the pad controller, in place of the real tablets) and the window that feeds it. Either
// may be destroyed first; the window is not shown yet.
struct WritingPad {
    std::unique_ptr<platform::HidDeviceController> Controller;
    std::unique_ptr<WritingPadWindow> Window;
};

// keysFolder: where the data definition file is read (the program folder when empty). Throws the
// file's errors; a pad without its keys would tap on keys the user cannot see.
WritingPad CreateWritingPad(const std::string& keysFolder = {});

} // namespace scribo
