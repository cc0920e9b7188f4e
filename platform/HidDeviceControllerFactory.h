#pragma once

#include "platform/HidDeviceController.h"
#include "platform/Timer.h"

#include <memory>
#include <string_view>

namespace scribo::platform {

// The HID component a program uses, by choice:
//   "usb"                  real devices through libusb (the default)
//   "virtual"              the tablet simulator on its default socket
//   "virtual:<socket>"     the tablet simulator on that socket
// An empty choice takes the environment variable SCRIBO_TABLET; an unknown one falls back to USB
// with a warning.
std::unique_ptr<HidDeviceController> CreateHidDeviceController(EventLoop& loop, std::string_view choice = {});

} // namespace scribo::platform
