#pragma once

#include <cstdint>
#include <string>

namespace scribo::platform {

// A message posted to another program's window, found by the window's caption: the number and
// the two parameters of a window message. Posting never waits for the receiver.
struct PostedMessage {
    std::uint32_t Message = 0;
    std::int64_t WParam = 0;
    std::int64_t LParam = 0;

    friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};

// Finds windows of other programs by caption and posts to them. The receiving side is a
// MessageWindow (platform/messagechannel/MessageWindow.h) listening under the same caption.
class MessagePoster {
public:
    virtual ~MessagePoster() = default;

    // True when a window with this caption is listening now.
    virtual bool WindowExists(const std::string& caption) = 0;

    // Queues the message for the window with this caption and returns at once. False when no
    // such window exists (the message goes nowhere). Messages to one window arrive whole and in
    // the order they were posted.
    virtual bool Post(const std::string& caption, const PostedMessage& message) = 0;
};

} // namespace scribo::platform
