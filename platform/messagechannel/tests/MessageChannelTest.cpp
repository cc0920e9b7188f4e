/*
 * Runs listening windows and posters in one process over a real Unix socket in a temporary runtime
 * folder. The posters run on the fixture's manual clock, so queued bytes move on only when a test
 * advances it. A test calls Listen, then Post, then Deliver, which steps the clock and reads the
 * window in turn until both are quiet. The cases cover order, the sender cap, refused captions,
 * takeover of a stale socket, reconnecting, and folder permissions.
 */
#include "platform/UnixSocket.h"
#include "platform/UserFolders.h"
#include "platform/fake/ManualClock.h"
#include "platform/messagechannel/MessageRecord.h"
#include "platform/messagechannel/MessageWindow.h"
#include "platform/messagechannel/SocketMessagePoster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/socket.h>
#include <unistd.h>

namespace scribo::platform::messagechannel {
namespace {

const std::string kCaption = "Test Panel";

class MessageChannel : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        runtime_ = std::filesystem::temp_directory_path() / ("scribo-channel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(runtime_);
        // Has to be set before a window listens or a poster connects, since the socket path is
        // worked out under this folder.
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    // Windows and posters are locals of the test bodies, so they are destroyed before their folder
    // is removed.
    void TearDown() override { std::filesystem::remove_all(runtime_); }

    // Lets both ends work until nothing moves any more, as the two event loops would.
    std::vector<PostedMessage> Deliver(MessageWindow& window, SocketMessagePoster& poster) {
        std::vector<PostedMessage> received;
        // idle counts quiet rounds in a row and the third ends the loop. A batch read or bytes
        // still queued in poster set it back to 0, so one empty read in the middle of a burst does
        // not stop delivery early.
        for (int idle = 0; idle < 3;) {
            // Advancing first lets the flush timer write into the space that the previous read
            // made in the socket.
            clock_.Advance(5);
            auto batch = window.ReadMessages();
            idle = batch.empty() && poster.QueuedBytes() == 0 ? idle + 1 : 0;
            received.insert(received.end(), batch.begin(), batch.end());
        }
        return received;
    }

    std::filesystem::path runtime_;
    fake::ManualClock clock_;
};

TEST_F(MessageChannel, BurstLargerThanTheSocketBufferArrivesWholeAndInOrder) {
    MessageWindow window;
    ASSERT_TRUE(window.Listen(kCaption));
    SocketMessagePoster poster(clock_);
    // Nothing reads while these are posted, so what the socket refuses piles up in the queue. The
    // whole burst is still below kQueueLimit (1 << 20 = 1048576 bytes), so no Post is refused.
    constexpr int kCount = 30000; // about 600 kB, far more than a socket buffer holds
    // WParam repeats after 256 messages, but -i differs for each one, so a lost, doubled or
    // swapped message shows up in the comparison.
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(poster.Post(kCaption, {2028, i % 256, -i}));
    EXPECT_GT(poster.QueuedBytes(), 0u) << "the burst should have outrun the socket";

    const auto received = Deliver(window, poster);
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(received[i], (PostedMessage{2028, i % 256, -i})) << i;
}

TEST_F(MessageChannel, SeveralSendersEachKeepTheirOrder) {
    MessageWindow window;
    ASSERT_TRUE(window.Listen(kCaption));
    SocketMessagePoster first(clock_), second(clock_);
    for (int i = 0; i < 100; ++i) {
        first.Post(kCaption, {1, i, 0});
        second.Post(kCaption, {2, i, 0});
    }
    // Only the queue of first is watched here, but second runs on the same clock and each batch
    // read from either sender keeps the loop going.
    const auto received = Deliver(window, first);
    EXPECT_EQ(window.SenderCount(), 2u);
    ASSERT_EQ(received.size(), 200u);
    // Message tells the senders apart, and each counter starts at 0 when first looked up. Each
    // sender's WParam must therefore run 0, 1, 2 and so on, while the two may interleave in
    // whatever way.
    std::map<std::uint32_t, std::int64_t> next;
    for (const auto& m : received) EXPECT_EQ(m.WParam, next[m.Message]++);
}

// A flood of connections that say nothing fills the window only up to its cap; the rest are turned
// away (their peers see the end) instead of pinning the listener, and the senders let in are served.
TEST_F(MessageChannel, ConnectionsBeyondTheCapAreTurnedAway) {
    MessageWindow window;
    ASSERT_TRUE(window.Listen(kCaption));
    SocketMessagePoster poster(clock_);
    // Posted before the flood so that the poster's connection holds one of the places under the
    // cap.
    ASSERT_TRUE(poster.Post(kCaption, {7, 1, 0}));
    std::vector<int> flood;
    std::vector<PostedMessage> received;
    for (std::size_t i = 0; i < MessageWindow::kMaxSenders + 40; ++i) {
        flood.push_back(ConnectUnixSocket(SocketPathFor(kCaption), SOCK_STREAM | SOCK_CLOEXEC));
        // The backlog is short: the window reads as it goes.
        if (i % 8 == 0)
            for (const PostedMessage& m : window.ReadMessages()) received.push_back(m);
    }
    // The poster's message may have been read during the flood or only now; both end up in
    // received.
    for (const PostedMessage& m : Deliver(window, poster)) received.push_back(m);
    EXPECT_EQ(window.SenderCount(), MessageWindow::kMaxSenders);
    EXPECT_EQ(received, (std::vector<PostedMessage>{{7, 1, 0}}));
    int turnedAway = 0;
    for (int fd : flood) {
        char byte = 0;
        // A recv of 0 means the window closed the connection. One that was let in has nothing to
        // read and gives -1 at once because of MSG_DONTWAIT, so it is not counted.
        if (fd < 0 || ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) ++turnedAway;
        if (fd >= 0) ::close(fd);
    }
    // The poster leaves kMaxSenders - 1 places for kMaxSenders + 40 flood connections, so 41 are
    // left over.
    EXPECT_EQ(turnedAway, 41) << "all but the cap, counting the poster";
}

TEST_F(MessageChannel, NothingListeningMeansNoWindow) {
    SocketMessagePoster poster(clock_);
    EXPECT_FALSE(poster.WindowExists(kCaption));
    EXPECT_FALSE(poster.Post(kCaption, {2028, 65, 0}));
    // Captions that cannot serve as a socket name must give an empty path, among them one that
    // climbs out of the folder and one of 200 characters, more than the 108 bytes of a Linux
    // socket address.
    for (const std::string& caption :
         std::vector<std::string>{"", "../escape", "a/b", ".hidden", std::string(200, 'x')})
        EXPECT_TRUE(SocketPathFor(caption).empty()) << caption;
}

TEST_F(MessageChannel, SecondLiveWindowIsRefusedAndAStaleSocketIsTakenOver) {
    {
        MessageWindow first;
        ASSERT_TRUE(first.Listen(kCaption));
        MessageWindow second;
        std::string error;
        bool taken = false;
        EXPECT_FALSE(second.Listen(kCaption, &error, &taken));
        EXPECT_NE(error.find("already"), std::string::npos) << error;
        EXPECT_TRUE(taken);
        // taken is still true from the call before, so this also checks that Listen resets it.
        EXPECT_FALSE(second.Listen("../escape", &error, &taken));
        EXPECT_FALSE(taken) << "a caption that names no socket is not one that is taken";
    }
    // What a crashed window leaves behind: the socket file, but no one holding the lock.
    std::ofstream(SocketPathFor(kCaption)) << "stale";
    MessageWindow window;
    ASSERT_TRUE(window.Listen(kCaption));
    SocketMessagePoster poster(clock_);
    EXPECT_TRUE(poster.Post(kCaption, {2028, 7, 0}));
    EXPECT_EQ(Deliver(window, poster), (std::vector<PostedMessage>{{2028, 7, 0}}));
}

TEST_F(MessageChannel, PosterFindsARestartedWindow) {
    // Declared outside the block so that its kept connection outlives the first window.
    SocketMessagePoster poster(clock_);
    {
        MessageWindow window;
        ASSERT_TRUE(window.Listen(kCaption));
        ASSERT_TRUE(poster.Post(kCaption, {2028, 1, 0}));
        // Reading message 1 here, before the window goes, means that only message 2 may reach the
        // restarted one.
        EXPECT_EQ(Deliver(window, poster).size(), 1u);
    }
    EXPECT_FALSE(poster.WindowExists(kCaption));
    MessageWindow restarted;
    ASSERT_TRUE(restarted.Listen(kCaption));
    EXPECT_TRUE(poster.WindowExists(kCaption));
    ASSERT_TRUE(poster.Post(kCaption, {2028, 2, 0}));
    EXPECT_EQ(Deliver(restarted, poster), (std::vector<PostedMessage>{{2028, 2, 0}}));
}

TEST_F(MessageChannel, SocketFolderIsPrivate) {
    MessageWindow window;
    ASSERT_TRUE(window.Listen(kCaption));
    const auto perms = std::filesystem::status(RuntimeFolder()).permissions();
    // The mask keeps the six group and other bits: 0700 leaves none, while 0750 would leave 0050.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

} // namespace
} // namespace scribo::platform::messagechannel
