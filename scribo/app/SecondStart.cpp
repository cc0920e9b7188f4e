#include "scribo/app/SecondStart.h"

#include "platform/Log.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/messagechannel/SocketMessagePoster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cstdint>
#include <string>

namespace scribo::app {

namespace {
// Scribo's own caption; the one-copy guard is a lock file of another name in the same folder.
constexpr const char* kCaption = "Scribo";
constexpr std::uint32_t kShowYourself = 0x0400 + 1; // the first user message
constexpr int kFlushTimeoutMs = 1000;
} // namespace

ShowRequests::ShowRequests(std::function<void()> onShow) : onShow_(std::move(onShow)) {
    std::string error;
    if (!window_.Listen(kCaption, &error)) {
        platform::LogWarning("app", "a second start cannot reach this copy: " + error);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(window_.Descriptor(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        for (const platform::PostedMessage& message : window_.ReadMessages())
            if (message.Message == kShowYourself) onShow_();
    });
}

ShowRequests::~ShowRequests() = default;

bool AskRunningCopyToShow() {
    platform::qt::QtEventLoop loop;
    platform::messagechannel::SocketMessagePoster poster(loop);
    if (!poster.Post(kCaption, {kShowYourself, 0, 0})) return false;
    // The record is written by the poster's own timer when the socket did not take it at once.
    QElapsedTimer waited;
    waited.start();
    while (poster.QueuedBytes() > 0 && waited.elapsed() < kFlushTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return poster.QueuedBytes() == 0;
}

} // namespace scribo::app
