// Packets from the tablet simulator's socket: whatever decodes must encode to the same packet.
#include "platform/virtualhid/VirtualHidProtocol.h"

#include <cstdint>
#include <span>

using namespace scribo::platform::virtualhid;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = Decode(std::span<const std::uint8_t>(data, size));
    if (!message) return 0;
    const auto again = Decode(Encode(*message));
    if (!again || again->type != message->type || again->device != message->device ||
        again->sequence != message->sequence || again->payload != message->payload)
        __builtin_trap();
    return 0;
}
