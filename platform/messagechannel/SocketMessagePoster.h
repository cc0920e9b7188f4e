#pragma once

#include "platform/PostedMessage.h"
#include "platform/Timer.h"

#include <map>
#include <memory>
#include <string>

namespace scribo::platform::messagechannel {

// Posts messages to MessageWindows of the same user. A window is connected to the first time a
// message is posted to it (or its existence asked for) and the connection is kept. Post never
// blocks: what the socket does not take at once waits in a queue that a timer of the event loop
// keeps flushing, so a burst of any length arrives whole and in order. A connection whose window
// has gone is noticed at the next post, which then connects afresh (to a restarted window).
class SocketMessagePoster : public MessagePoster {
public:
    explicit SocketMessagePoster(EventLoop& loop);
    ~SocketMessagePoster() override;

    bool WindowExists(const std::string& caption) override;
    bool Post(const std::string& caption, const PostedMessage& message) override;

    // Bytes still waiting to be written, over all windows.
    std::size_t QueuedBytes() const;

    // More than this waiting for one window means its program has stopped reading; further
    // messages to it are refused rather than kept without limit.
    static constexpr std::size_t kQueueLimit = 1 << 20;

private:
    struct Connection {
        int fd = -1;
        std::string queue;
    };

    Connection* Connected(const std::string& caption);
    static int Connect(const std::string& caption);
    static bool PeerHasGone(int fd);
    bool Flush(Connection& connection);
    void FlushAll();
    void Drop(const std::string& caption);

    std::map<std::string, Connection> connections_;
    std::unique_ptr<Timer> flushTimer_;
};

} // namespace scribo::platform::messagechannel
