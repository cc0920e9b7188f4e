#pragma once

#include "platform/UnixSocket.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The packets that the tablet simulator and the virtual HID component exchange over a Unix
// SOCK_SEQPACKET socket (one packet, one message, so no framing is needed).
namespace scribo::platform::virtualhid {

enum class MessageType : std::uint8_t {
    // simulator -> program
    Arrival = 'A', // payload: vendor id, product id (16-bit, low byte first)
    Removal = 'U',
    Input = 'I', // payload: report id, report bytes
    Reply = 'r', // payload: 1 ok / 0 failed, then the answer's bytes
    // program -> simulator (answered by a Reply with the same sequence number)
    GetString = 'S',  // payload: string index
    GetFeature = 'G', // payload: the feature buffer, report id first
    SetFeature = 'P', // payload: the feature buffer, report id first
};

struct Message {
    MessageType type{};
    std::uint32_t device = 0;   // the simulator numbers every plug-in anew
    std::uint32_t sequence = 0; // pairs a request with its reply
    std::vector<std::uint8_t> payload;
};

inline constexpr std::size_t kMaxMessageSize = 512;

std::vector<std::uint8_t> Encode(const Message& message);
std::optional<Message> Decode(std::span<const std::uint8_t> packet);

// Sends one message; false when the peer is gone.
bool SendMessage(int fd, const Message& message);
// Receives one message: nothing on end of stream or error, or when the packet is malformed.
// 'closed' tells the two apart.
std::optional<Message> ReceiveMessage(int fd, bool& closed);

using platform::PeerIsSameUser;

// $XDG_RUNTIME_DIR/scribo/tablet.sock, or /tmp/scribo-<uid>/tablet.sock without a runtime folder.
std::string DefaultSocketPath();

} // namespace scribo::platform::virtualhid
