/*
 * Posts messages to windows by caption without waiting for them to read. Post finds or opens the
 * caption's connection, appends the encoded record to its queue and writes what the socket takes
 * at once. The remainder stays queued, and a timer retries every 5 ms until no connection has
 * bytes waiting. WindowExists takes the same path as Post, so a positive answer leaves an open
 * connection behind for later messages.
 */
#include "platform/messagechannel/SocketMessagePoster.h"

#include "platform/Log.h"
#include "platform/UnixSocket.h"
#include "platform/messagechannel/MessageRecord.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace scribo::platform::messagechannel {
namespace {

constexpr const char* kLog = "messagechannel";
constexpr int kFlushIntervalMs = 5;

} // namespace

SocketMessagePoster::SocketMessagePoster(EventLoop& loop) : flushTimer_(loop.CreateTimer()) {
    flushTimer_->SetHandler([this] { FlushAll(); });
}

SocketMessagePoster::~SocketMessagePoster() {
    // Bytes still queued are discarded with their connection; no last flush is tried.
    for (auto& [caption, connection] : connections_) ::close(connection.fd);
}

bool SocketMessagePoster::WindowExists(const std::string& caption) { return Connected(caption) != nullptr; }

bool SocketMessagePoster::Post(const std::string& caption, const PostedMessage& message) {
    Connection* connection = Connected(caption);
    if (!connection) return false;
    // Checked before appending, so a queue can end above kQueueLimit, by less than one 20-byte
    // record.
    if (connection->queue.size() >= kQueueLimit) {
        LogWarning(kLog, "\"" + caption + "\" reads nothing; message dropped");
        return false;
    }
    const auto record = EncodeRecord(message);
    connection->queue.append(record.data(), record.size());
    if (!Flush(*connection)) {
        Drop(caption);
        return false;
    }
    // A running timer is left alone: starting it again at each Post could keep putting the next
    // flush off.
    if (!connection->queue.empty() && !flushTimer_->IsActive()) flushTimer_->Start(kFlushIntervalMs);
    return true;
}

std::size_t SocketMessagePoster::QueuedBytes() const {
    std::size_t total = 0;
    for (const auto& [caption, connection] : connections_) total += connection.queue.size();
    return total;
}

SocketMessagePoster::Connection* SocketMessagePoster::Connected(const std::string& caption) {
    auto found = connections_.find(caption);
    if (found != connections_.end()) {
        // Bytes still queued mean the window is alive and busy; otherwise a hang-up shows the
        // window has ended and a new one may be listening now.
        if (!found->second.queue.empty() || !PeerHasGone(found->second.fd)) return &found->second;
        Drop(caption);
    }
    const int fd = Connect(caption);
    if (fd < 0) return nullptr;
    return &connections_.emplace(caption, Connection{fd, {}}).first->second;
}

int SocketMessagePoster::Connect(const std::string& caption) {
    const std::string path = SocketPathFor(caption);
    if (path.empty()) return -1;
    // A Unix socket connects at once or not at all: EAGAIN (the window's backlog is full) counts
    // as not there now.
    const int fd = ConnectUnixSocket(path, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return -1;
    if (!PeerIsSameUser(fd)) {
        LogWarning(kLog, "\"" + caption + "\" belongs to another user; not posting to it");
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SocketMessagePoster::PeerHasGone(int fd) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    // A timeout of 0 only looks, without waiting. No event, or a failed poll, counts as the window
    // still being there.
    if (::poll(&p, 1, 0) <= 0) return false;
    return (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

// Writes what the socket takes now; false when the connection is broken.
bool SocketMessagePoster::Flush(Connection& connection) {
    while (!connection.queue.empty()) {
        // Without MSG_NOSIGNAL, writing to a window that has closed would raise SIGPIPE, which
        // ends the process by default.
        const ssize_t n = ::send(connection.fd, connection.queue.data(), connection.queue.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // A send may stop inside a record: if 25 of 40 bytes go, the other 15 must be next on
            // this connection, or the reader would cut records in the wrong places.
            connection.queue.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    return true;
}

void SocketMessagePoster::FlushAll() {
    // Captions are copied here and dropped after the loop, because Drop erases from the container
    // being walked.
    std::vector<std::string> broken;
    bool waiting = false;
    for (auto& [caption, connection] : connections_) {
        if (!Flush(connection))
            broken.push_back(caption);
        else
            waiting = waiting || !connection.queue.empty();
    }
    for (const auto& caption : broken) {
        LogWarning(kLog, "\"" + caption + "\" went away before it had read everything");
        Drop(caption);
    }
    if (!waiting) flushTimer_->Stop();
}

void SocketMessagePoster::Drop(const std::string& caption) {
    auto found = connections_.find(caption);
    if (found == connections_.end()) return;
    ::close(found->second.fd);
    connections_.erase(found);
}

} // namespace scribo::platform::messagechannel
