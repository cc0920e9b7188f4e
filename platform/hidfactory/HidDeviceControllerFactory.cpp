/*
 * Picks the tablet controller: a non-empty argument wins, SCRIBO_TABLET is read only without one,
 * and whatever does not ask for the simulator gets USB.
 */
#include "platform/HidDeviceControllerFactory.h"

#include "platform/Log.h"
#include "platform/usb/UsbHidDeviceController.h"
#include "platform/virtualhid/VirtualHidDeviceController.h"

#include <cstdlib>
#include <string>

namespace scribo::platform {

std::unique_ptr<HidDeviceController> CreateHidDeviceController(EventLoop& loop, std::string_view choice) {
    std::string chosen(choice);
    if (chosen.empty()) {
        const char* env = std::getenv("SCRIBO_TABLET");
        chosen = env ? env : "";
    }
    constexpr std::string_view kVirtual = "virtual";
    // The prefix must end the text or be followed by a colon, so "virtually" does not match.
    // "virtual:/tmp/a" gives the socket "/tmp/a"; "virtual" and "virtual:" both give the default
    // path.
    if (chosen.starts_with(kVirtual) && (chosen.size() == kVirtual.size() || chosen[kVirtual.size()] == ':')) {
        std::string socket = chosen.size() > kVirtual.size() + 1 ? chosen.substr(kVirtual.size() + 1) : "";
        if (socket.empty()) socket = virtualhid::DefaultSocketPath();
        LogInfo("tablet", "using the tablet simulator at " + socket);
        return std::make_unique<virtualhid::VirtualHidDeviceController>(loop, socket);
    }
    if (!chosen.empty() && chosen != "usb")
        LogWarning("tablet", "unknown SCRIBO_TABLET choice '" + chosen + "'; using USB");
    return std::make_unique<usb::UsbHidDeviceController>(loop);
}

} // namespace scribo::platform
