#pragma once

#include "platform/PostedMessage.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace scribo::platform::messagechannel {

// One message on the wire: the message number, then the two parameters, in the machine's own
// byte order (both ends run on the same machine). Fixed size, so a reader cuts the stream into
// records without any framing.
inline constexpr std::size_t kRecordSize = sizeof(std::uint32_t) + 2 * sizeof(std::int64_t);

inline std::array<char, kRecordSize> EncodeRecord(const PostedMessage& message) {
    std::array<char, kRecordSize> bytes{};
    std::memcpy(bytes.data(), &message.Message, 4);
    std::memcpy(bytes.data() + 4, &message.WParam, 8);
    std::memcpy(bytes.data() + 12, &message.LParam, 8);
    return bytes;
}

inline PostedMessage DecodeRecord(const char* bytes) {
    PostedMessage message;
    std::memcpy(&message.Message, bytes, 4);
    std::memcpy(&message.WParam, bytes + 4, 8);
    std::memcpy(&message.LParam, bytes + 12, 8);
    return message;
}

// Where the window listening under caption is reached: a socket in the user's private runtime
// folder. Empty when the caption cannot name a file there (empty, a path separator, a leading
// dot, or too long for a socket address), so no caption can point outside that folder.
std::string SocketPathFor(const std::string& caption);

} // namespace scribo::platform::messagechannel
