/*
 * Turns messages into packets and back, and moves them over the socket one packet at a time.
 * Sending goes through Encode and receiving through Decode, so both share one layout: type,
 * device, sequence, then payload up to the packet's end.
 */
#include "platform/virtualhid/VirtualHidProtocol.h"

#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace scribo::platform::virtualhid {

namespace {
// One type byte, four for the device and four for the sequence: 1 + 4 + 4.
constexpr std::size_t kHeaderSize = 9;

// Low byte first: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t GetU32(std::span<const std::uint8_t> in) {
    // The top byte is widened to unsigned first, as 0x80 or more shifted by 24 does not fit a
    // signed int.
    return in[0] | (in[1] << 8) | (in[2] << 16) | (std::uint32_t{in[3]} << 24);
}
bool KnownType(std::uint8_t t) {
    for (char c : {'A', 'U', 'I', 'r', 'S', 'G', 'P'})
        if (t == static_cast<std::uint8_t>(c)) return true;
    return false;
}
} // namespace

std::vector<std::uint8_t> Encode(const Message& message) {
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + message.payload.size());
    out.push_back(static_cast<std::uint8_t>(message.type));
    PutU32(out, message.device);
    PutU32(out, message.sequence);
    out.insert(out.end(), message.payload.begin(), message.payload.end());
    return out;
}

std::optional<Message> Decode(std::span<const std::uint8_t> packet) {
    if (packet.size() < kHeaderSize || !KnownType(packet[0])) return std::nullopt;
    Message m;
    m.type = static_cast<MessageType>(packet[0]);
    m.device = GetU32(packet.subspan(1, 4));
    m.sequence = GetU32(packet.subspan(5, 4));
    m.payload.assign(packet.begin() + kHeaderSize, packet.end());
    return m;
}

bool SendMessage(int fd, const Message& message) {
    const auto bytes = Encode(message);
    if (bytes.size() > kMaxMessageSize) return false;
    ssize_t n;
    // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE could end the
    // process.
    do n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(bytes.size());
}

std::optional<Message> ReceiveMessage(int fd, bool& closed) {
    std::uint8_t buffer[kMaxMessageSize];
    ssize_t n;
    do n = ::recv(fd, buffer, sizeof buffer, 0);
    while (n < 0 && errno == EINTR);
    // End of stream and real errors close the connection; having nothing to read yet does not.
    closed = n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    if (n <= 0) return std::nullopt;
    return Decode(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
}

std::string DefaultSocketPath() { return RuntimeFolder() + "tablet.sock"; }

} // namespace scribo::platform::virtualhid
