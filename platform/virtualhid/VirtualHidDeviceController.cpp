/*
 * Plays HID devices for a simulator at the far end of a Unix socket, with the work split over two
 * threads. The reader thread connects, receives packets and files replies under mutex_. Every
 * other packet goes through PostToUi to the event loop, where Handle updates devices_ and calls
 * the handlers. Request sends from the calling thread and blocks until the reader files the reply
 * with its sequence number, the connection ends or the time-out passes. When a connection ends,
 * the reader posts RemoveAll and goes back to connecting.
 */
#include "platform/virtualhid/VirtualHidDeviceController.h"

#include "platform/Log.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace scribo::platform::virtualhid {

namespace {
constexpr std::string_view kLog = "virtualhid";
// The longest that a string or feature call can block its caller while waiting for a reply.
constexpr auto kReplyTimeout = std::chrono::milliseconds(1000);
constexpr int kReconnectMs = 250;
// A socket that is there but refuses may belong to a simulator that has yet to listen: tried again
// every kReconnectMs for this many times, then only when the folder changes.
constexpr int kQuickTries = 20;
constexpr auto kRepeatLogAfter = std::chrono::minutes(1);
} // namespace

// Owned by the controller's devices_ map, which is why it can hold a plain reference to the
// controller and pass its calls on to Request.
class VirtualHidDeviceController::Device : public HidDevice {
public:
    Device(VirtualHidDeviceController& owner, std::uint32_t id, std::uint16_t vid, std::uint16_t pid)
        : owner_(owner), id_(id), vid_(vid), pid_(pid) {}

    std::uint16_t VendorId() const override { return vid_; }
    std::uint16_t ProductId() const override { return pid_; }

    std::optional<std::string> ReadIndexedString(int index) override {
        // The index travels as a single byte, so 255 is the highest that fits; 0 and below are
        // turned away without asking.
        if (index <= 0 || index > 255) return std::nullopt;
        auto answer = owner_.Request(MessageType::GetString, id_, {static_cast<std::uint8_t>(index)});
        if (!answer) return std::nullopt;
        return std::string(answer->begin(), answer->end());
    }

    // Sends the whole buffer and writes the answer over its start. A shorter answer leaves the
    // tail as it was, a longer one is cut to the buffer's size.
    bool GetFeature(std::span<std::uint8_t> buffer) override {
        auto answer = owner_.Request(MessageType::GetFeature, id_, {buffer.begin(), buffer.end()});
        if (!answer) return false;
        std::copy_n(answer->begin(), std::min(answer->size(), buffer.size()), buffer.begin());
        return true;
    }

    bool SetFeature(std::span<const std::uint8_t> buffer) override {
        // Only the ok flag counts: success without further bytes is an empty vector, which still
        // has a value.
        return owner_.Request(MessageType::SetFeature, id_, {buffer.begin(), buffer.end()}).has_value();
    }

    // Input reports are passed on, and an unplug is told, only while this is set.
    bool checkedOut = false;

private:
    VirtualHidDeviceController& owner_;
    std::uint32_t id_;
    std::uint16_t vid_, pid_;
};

VirtualHidDeviceController::VirtualHidDeviceController(EventLoop& loop, std::string socketPath)
    : loop_(loop), socketPath_(std::move(socketPath)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Started in the body, when all members the reader touches have been initialised.
    reader_ = std::thread([this] { ReaderLoop(); });
}

VirtualHidDeviceController::~VirtualHidDeviceController() {
    {
        std::lock_guard lock(mutex_);
        // Set under the same lock as the reader's check before it publishes fd_: either the reader
        // sees the flag, or the shutdown below finds the socket.
        stopping_ = true;
        // Wakes the reader out of its poll at once.
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    }
    changed_.notify_all();
    // An eventfd takes a write of exactly eight bytes. Nothing reads it back, so it stays readable
    // and a reader that reaches its poll later still wakes.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = wake_ >= 0 ? ::write(wake_, &one, sizeof one) : 0;
    // Joined before the descriptors are closed, because the reader may still be polling them.
    reader_.join();
    if (folderWatch_ >= 0) ::close(folderWatch_);
    if (wake_ >= 0) ::close(wake_);
    *alive_ = false;
}

void VirtualHidDeviceController::SetOnDeviceChange(DeviceChangeHandler handler) {
    onChange_ = std::move(handler);
    // Called at once, so that devices which arrived before the handler was set are noticed too.
    if (onChange_) onChange_();
}

void VirtualHidDeviceController::Enumerate(const EnumerateCallback& callback) {
    // The walk uses a copy of the pointers, so no map iterator is held while the callback runs.
    std::vector<Device*> snapshot;
    for (auto& [id, d] : devices_) snapshot.push_back(d.get());
    for (Device* d : snapshot)
        if (!callback(*d)) return;
}

bool VirtualHidDeviceController::CheckOut(HidDevice& device) {
    // The cast is unchecked: the device must be one that this controller handed out.
    auto& d = static_cast<Device&>(device);
    if (d.checkedOut) return false;
    d.checkedOut = true;
    return true;
}

void VirtualHidDeviceController::CheckIn(HidDevice& device) { static_cast<Device&>(device).checkedOut = false; }

// Returns the reply's bytes after the ok flag: payload {1, 0x41, 0x42} gives {0x41, 0x42}, while
// {0} or an empty payload gives nothing. The lock is held from registering the sequence until the
// wait releases it, so even an instant reply finds its number in awaited_.
std::optional<std::vector<std::uint8_t>> VirtualHidDeviceController::Request(MessageType type, std::uint32_t device,
                                                                             std::vector<std::uint8_t> payload) {
    std::unique_lock lock(mutex_);
    if (fd_ < 0) return std::nullopt;
    const std::uint32_t sequence = ++nextSequence_;
    awaited_.insert(sequence);
    const bool answered = SendMessage(fd_, {type, device, sequence, std::move(payload)}) &&
                          changed_.wait_for(lock, kReplyTimeout, [&] { return replies_.count(sequence) || fd_ < 0; });
    // From here on the reader drops a late reply to this sequence.
    awaited_.erase(sequence);
    const auto it = replies_.find(sequence);
    // A lost connection also ends the wait with true, so the reply itself has to be looked for.
    if (!answered || it == replies_.end()) return std::nullopt;
    Message reply = std::move(it->second);
    replies_.erase(it);
    if (reply.payload.empty() || reply.payload[0] != 1) return std::nullopt;
    return std::vector<std::uint8_t>(reply.payload.begin() + 1, reply.payload.end());
}

// Runs the task on the loop's thread, unless the controller has gone by then. The weak pointer no
// longer locks, or the flag reads false, and the task is skipped without touching this.
void VirtualHidDeviceController::PostToUi(std::function<void(VirtualHidDeviceController&)> task) {
    loop_.Post([this, alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
        const auto token = alive.lock();
        if (token && *token) task(*this);
    });
}

// Returns a connected descriptor that the caller must close, or -1. The peer's user is checked
// before any packet is exchanged.
int VirtualHidDeviceController::Connect() {
    const int fd = ConnectUnixSocket(socketPath_, SOCK_SEQPACKET | SOCK_CLOEXEC);
    if (fd < 0) return -1;
    if (!PeerIsSameUser(fd)) {
        // Tried again and again: the log hears of it once a minute.
        const auto now = std::chrono::steady_clock::now();
        // The zero time point means nothing was logged yet. After a refusal logged at 0 s, one at
        // 0.25 s stays silent and the next at 60 s or later is logged.
        if (lastRefusalTold_ == std::chrono::steady_clock::time_point{} || now - lastRefusalTold_ >= kRepeatLogAfter) {
            LogError(kLog, "refusing tablet simulator at " + socketPath_ + ": it runs as another user");
            lastRefusalTold_ = now;
        }
        ::close(fd);
        return -1;
    }
    return fd;
}

bool VirtualHidDeviceController::WaitForSocket(int timeoutMs) {
    if (folderWatch_ < 0) folderWatch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (folderWatch_ >= 0 && !folderWatched_) {
        const std::size_t slash = socketPath_.rfind('/');
        // "/a/b/tablet.sock" gives "/a/b/"; keeping the slash makes "/tablet.sock" give "/" and
        // not an empty path.
        const std::string folder = slash == std::string::npos ? "." : socketPath_.substr(0, slash + 1);
        folderWatched_ = ::inotify_add_watch(folderWatch_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ATTRIB) >= 0;
        // A socket made since the last try went untold: one more try, now that changes are told.
        if (folderWatched_) return true;
    }
    // Without a watch (no such folder yet) the socket is looked for every kReconnectMs.
    if (!folderWatched_) timeoutMs = kReconnectMs;
    // poll skips entries with a negative descriptor, so a missing eventfd or watch needs no case
    // of its own.
    pollfd fds[2] = {{wake_, POLLIN, 0}, {folderWatched_ ? folderWatch_ : -1, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0 || !(fds[1].revents & POLLIN)) return false;
    alignas(inotify_event) char events[4096];
    // Reads until the non-blocking descriptor is empty; events left behind would end the next poll
    // at once.
    for (;;) {
        const ssize_t n = ::read(folderWatch_, events, sizeof events);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // The next call then tries to add the watch again.
            if (event->mask & IN_IGNORED) folderWatched_ = false; // the folder went away
            // Records vary in length: a 16-byte header followed by len bytes of padded name, so
            // len 16 moves on by 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return true;
}

// Each round makes one connection attempt, then either waits for the socket or serves the
// connection until it closes. The lock is not held while connecting, waiting or reading, so
// Request and the destructor can get in.
void VirtualHidDeviceController::ReaderLoop() {
    bool toldWaiting = false;
    int quickTries = 0;
    for (;;) {
        const int fd = Connect();
        std::unique_lock lock(mutex_);
        if (stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        if (fd < 0) {
            lock.unlock();
            if (!toldWaiting) LogInfo(kLog, "no tablet simulator at " + socketPath_ + " yet; waiting for it");
            toldWaiting = true;
            const bool there = ::access(socketPath_.c_str(), F_OK) == 0;
            quickTries = there ? quickTries + 1 : 0;
            // With the socket present, 20 waits of 250 ms give about five seconds of quick tries;
            // after that the wait has no limit while the folder is watched. A folder change starts
            // the count afresh.
            if (WaitForSocket(there && quickTries <= kQuickTries ? kReconnectMs : -1)) quickTries = 0;
            continue;
        }
        quickTries = 0;
        fd_ = fd;
        lock.unlock();
        LogInfo(kLog, "connected to tablet simulator at " + socketPath_);
        toldWaiting = false;
        ReadUntilClosed(fd);
        lock.lock();
        // Cleared under the lock before the close, so neither Request nor the destructor can use a
        // descriptor number the system may have given to something else.
        fd_ = -1;
        ::close(fd);
        replies_.clear();
        // Wakes waiting requests, which see fd_ below zero and give up before their time-out.
        changed_.notify_all();
        lock.unlock();
        PostToUi([](VirtualHidDeviceController& self) { self.RemoveAll(); });
    }
}

void VirtualHidDeviceController::ReadUntilClosed(int fd) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        // No time-out: the destructor shuts the socket down, which wakes this wait at once, so an
        // idle simulator costs no wake-ups.
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, -1);
        if (ready == 0) continue;
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        bool closed = false;
        auto message = ReceiveMessage(fd, closed);
        if (closed) return;
        // A malformed packet is skipped and the connection stays open.
        if (!message) continue;
        if (message->type == MessageType::Reply) {
            // Only a reply someone waits for is kept: replies nobody asked for (or too late) would
            // pile up for as long as the simulator sends them.
            std::lock_guard lock(mutex_);
            if (!awaited_.count(message->sequence)) continue;
            replies_[message->sequence] = std::move(*message);
            changed_.notify_all();
        } else {
            PostToUi([m = std::move(*message)](VirtualHidDeviceController& self) { self.Handle(m); });
        }
    }
}

void VirtualHidDeviceController::Handle(const Message& m) {
    switch (m.type) {
    case MessageType::Arrival: {
        // A repeated arrival for a known id is ignored, so the existing Device and its checked-out
        // state survive.
        if (m.payload.size() < 4 || devices_.count(m.device)) return;
        // Low byte first: 0x34, 0x12 gives 0x1234.
        const auto vid = static_cast<std::uint16_t>(m.payload[0] | (m.payload[1] << 8));
        const auto pid = static_cast<std::uint16_t>(m.payload[2] | (m.payload[3] << 8));
        devices_[m.device] = std::make_unique<Device>(*this, m.device, vid, pid);
        if (onChange_) onChange_();
        break;
    }
    case MessageType::Removal:
        RemoveDevice(m.device);
        if (onChange_) onChange_();
        break;
    case MessageType::Input: {
        const auto it = devices_.find(m.device);
        if (it == devices_.end() || !it->second->checkedOut || m.payload.empty() || !onData_) return;
        // The first byte is the report id and the rest the data. The span points into m, so it is
        // valid only during this call.
        onData_(*it->second, m.payload[0], std::span<const std::uint8_t>(m.payload).subspan(1));
        break;
    }
    default: break;
    }
}

void VirtualHidDeviceController::RemoveDevice(std::uint32_t id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return;
    // Out of the list first, so that the handler's reaction cannot find it again.
    std::unique_ptr<Device> device = std::move(it->second);
    devices_.erase(it);
    // The local pointer keeps the device alive until the handler returns.
    if (device->checkedOut && onUnplug_) onUnplug_(*device);
}

// Takes the first entry afresh each time, since an unplug handler runs between removals, and
// reports one device change for the whole batch.
void VirtualHidDeviceController::RemoveAll() {
    if (devices_.empty()) return;
    while (!devices_.empty()) RemoveDevice(devices_.begin()->first);
    if (onChange_) onChange_();
}

} // namespace scribo::platform::virtualhid
