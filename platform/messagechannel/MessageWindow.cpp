/*
 * Listens on a Unix socket named after the caption and turns the byte streams of its senders into
 * messages. Listen takes a lock file, binds the socket and puts the listener in an epoll set;
 * accepted connections join the same set, so one descriptor signals newcomers and data alike.
 * ReadMessages first accepts who is waiting, then drains each connection through its own pending
 * buffer, and last drops those that have ended. Members are set only when the steps of Listen have
 * succeeded, so its failure paths release the local descriptors themselves.
 */
#include "platform/messagechannel/MessageWindow.h"

#include "platform/Log.h"
#include "platform/UnixSocket.h"
#include "platform/UserFolders.h"
#include "platform/messagechannel/MessageRecord.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace scribo::platform::messagechannel {
namespace {

constexpr const char* kLog = "messagechannel";

bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// Reads errno, so the text has to be built before any close, which could overwrite the value.
std::string SystemReason(const std::string& what) { return what + ": " + std::strerror(errno); }

} // namespace

MessageWindow::MessageWindow() = default;

MessageWindow::~MessageWindow() { Close(); }

bool MessageWindow::Listen(const std::string& caption, std::string* error, bool* taken) {
    // Ends any earlier listening first: a call that fails leaves the window closed, not on its old
    // caption.
    Close();
    if (taken) *taken = false;
    const std::string path = SocketPathFor(caption);
    if (path.empty()) return Fail(error, "no socket can be named after the caption \"" + caption + "\"");
    std::string reason;
    if (!EnsurePrivateFolder(RuntimeFolder(), &reason)) return Fail(error, reason);

    // The lock, not the socket, says whether a window is alive: the kernel drops it when its
    // holder dies, so two windows starting at the same moment cannot both take the caption, and
    // a socket file without a lock holder is known to be stale.
    const std::string lockPath = path + ".lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return Fail(error, SystemReason(lockPath));
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        if (taken) *taken = true;
        return Fail(error, "a window with the caption \"" + caption + "\" is already listening");
    }
    ::unlink(path.c_str());

    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Fits with its closing null: SocketPathFor refuses paths as long as sun_path, and the rest of
    // address is already zero.
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0) {
        const std::string failure = SystemReason(path);
        if (listener >= 0) ::close(listener);
        ::close(lock);
        return Fail(error, failure);
    }
    const int poller = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    if (poller < 0 || ::epoll_ctl(poller, EPOLL_CTL_ADD, listener, &event) != 0) {
        const std::string failure = SystemReason("epoll");
        if (poller >= 0) ::close(poller);
        ::close(listener);
        ::unlink(path.c_str());
        ::close(lock);
        return Fail(error, failure);
    }
    poller_ = poller;
    listener_ = listener;
    // If this fails the window still listens; AcceptSenders then just returns when descriptors run
    // out.
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    lock_ = lock;
    socketPath_ = path;
    lockPath_ = lockPath;
    return true;
}

void MessageWindow::Close() {
    while (!senders_.empty()) DropSender(senders_.begin()->first);
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(socketPath_.c_str());
        listener_ = -1;
    }
    if (poller_ >= 0) ::close(poller_);
    poller_ = -1;
    if (spare_ >= 0) ::close(spare_);
    spare_ = -1;
    if (lock_ >= 0) {
        // Removed while still held, so a window starting now cannot lock a file we are about to
        // delete; it creates a fresh one.
        ::unlink(lockPath_.c_str());
        ::close(lock_);
        lock_ = -1;
    }
}

std::vector<PostedMessage> MessageWindow::ReadMessages() {
    std::vector<PostedMessage> messages;
    if (listener_ < 0) return messages;
    AcceptSenders();
    // DropSender erases from senders_, so it has to wait until the walk over that map is finished.
    std::vector<int> gone;
    for (auto& [fd, sender] : senders_) {
        const std::size_t before = messages.size();
        if (!ReadFrom(fd, sender.pending, messages)) gone.push_back(fd);
        // Only whole messages count as being heard from: a sender that delivers part of a record
        // keeps its old time and can still become the quietest.
        if (messages.size() != before) sender.lastHeard = std::chrono::steady_clock::now();
    }
    for (int fd : gone) DropSender(fd);
    return messages;
}

void MessageWindow::AcceptSenders() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Neither error concerns the listener itself: the call was interrupted, or that one
            // connection ended before it was accepted. Others may still be waiting.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of descriptors, the listener would stay readable and the loop spin on it.
            if ((errno == EMFILE || errno == ENFILE) && spare_ >= 0) {
                TurnAwayOne();
                continue;
            }
            return;
        }
        // Checked before MakeRoom, so a refused connection never costs a connected sender its
        // place.
        if (!PeerIsSameUser(fd)) {
            LogWarning(kLog, "refused a connection from another user");
            ::close(fd);
            continue;
        }
        if (!MakeRoom()) {
            ::close(fd);
            continue;
        }
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = fd;
        if (::epoll_ctl(poller_, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        // Connecting counts as being heard, which gives a newcomer kIdleSeconds to send something
        // before it can be displaced.
        senders_.emplace(fd, Sender{{}, std::chrono::steady_clock::now()});
    }
}

bool MessageWindow::MakeRoom() {
    if (senders_.size() < kMaxSenders) return true;
    auto quietest = senders_.begin();
    for (auto it = senders_.begin(); it != senders_.end(); ++it)
        if (it->second.lastHeard < quietest->second.lastHeard) quietest = it;
    // With 64 senders connected, a quietest one silent for 9 seconds keeps its place and the
    // newcomer goes; at 10 seconds it is dropped.
    if (std::chrono::steady_clock::now() - quietest->second.lastHeard < std::chrono::seconds(kIdleSeconds)) {
        LogDebug(kLog, "window full: a sender turned away");
        return false;
    }
    DropSender(quietest->first);
    return true;
}

// Closing the spare frees one descriptor, which accept4 can use to take a waiting connection off
// the queue; closing that connection makes room to open the spare again.
void MessageWindow::TurnAwayOne() {
    ::close(spare_);
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) ::close(fd);
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Not even with the spare: nothing more to do now.
        if (spare_ < 0) LogWarning(kLog, "out of descriptors: no longer turning senders away");
    }
}

// Reads everything available; false when the sender has gone (what it sent is still returned).
bool MessageWindow::ReadFrom(int fd, std::string& pending, std::vector<PostedMessage>& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t used = 0;
            // Records are 20 bytes: if 15 were pending and 30 arrive, two records come out and 5
            // bytes stay for the next read.
            for (; pending.size() - used >= kRecordSize; used += kRecordSize)
                out.push_back(DecodeRecord(pending.data() + used));
            pending.erase(0, used);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Having nothing more to read keeps the sender; 0 bytes, meaning it closed its end, or
        // another error gives false.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void MessageWindow::DropSender(int fd) {
    if (poller_ >= 0) ::epoll_ctl(poller_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    senders_.erase(fd);
}

} // namespace scribo::platform::messagechannel
