#pragma once

#include "platform/PostedMessage.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace scribo::platform::messagechannel {

// The receiving end of posted messages: a window known to other programs of the same user by its
// caption. Free of any toolkit; the program's event loop watches Descriptor() and calls
// ReadMessages() whenever it becomes readable, for instance with Qt:
//
//     MessageWindow window;
//     if (!window.Listen("Vocalis Corvane", &error)) { ... another one runs, or no runtime folder }
//     QSocketNotifier notifier(window.Descriptor(), QSocketNotifier::Read);
//     QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
//         for (const PostedMessage& m : window.ReadMessages()) Handle(m);
//     });
//
// Up to kMaxSenders senders may be connected at once; each sender's messages come out whole and in
// the order it posted them. Connections from processes of other users are refused. When the window
// is full, a newcomer takes the place of the sender that has been silent longest, if that one has
// been silent for kIdleSeconds, and is turned away otherwise; when the process runs out of
// descriptors, pending connections are turned away. Either way the window never spins on a
// listener it cannot serve.
class MessageWindow {
public:
    static constexpr std::size_t kMaxSenders = 64;
    static constexpr int kIdleSeconds = 10;

    MessageWindow();
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // Starts listening under caption. Refused (false, with the reason in error) when another live
    // window of this user already listens under it (taken is then set), or when the caption cannot
    // name a socket. A socket left behind by a window that died is removed and taken over.
    bool Listen(const std::string& caption, std::string* error = nullptr, bool* taken = nullptr);
    bool IsListening() const { return listener_ >= 0; }

    // Readable whenever ReadMessages has work to do (a new sender, data, a sender leaving);
    // -1 while not listening. Stays the same descriptor for the life of the window.
    int Descriptor() const { return poller_; }

    // Accepts new senders and returns every whole message that has arrived, without waiting.
    // Bytes of a message not yet complete are kept for the next call.
    std::vector<PostedMessage> ReadMessages();

    // Stops listening, drops every connection and removes the socket.
    void Close();

    // Number of senders connected now.
    std::size_t SenderCount() const { return senders_.size(); }

private:
    void AcceptSenders();
    bool ReadFrom(int fd, std::string& pending, std::vector<PostedMessage>& out);
    void DropSender(int fd);
    bool MakeRoom();
    void TurnAwayOne();

    int poller_ = -1;
    int listener_ = -1;
    int lock_ = -1;
    std::string socketPath_;
    std::string lockPath_;
    struct Sender {
        std::string pending; // bytes of an incomplete record
        std::chrono::steady_clock::time_point lastHeard;
    };
    std::map<int, Sender> senders_; // by descriptor
    int spare_ = -1;                // given up to accept and close a connection when out of descriptors
};

} // namespace scribo::platform::messagechannel
