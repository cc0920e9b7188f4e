#include "platform/dbus/DBusInputMethodText.h"

#include "platform/ImBridge.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace scribo::platform::dbus {
namespace {

namespace bridge = platform::imbridge;
using Answer = InputMethodText::Answer;

Answer FromBridgeAnswer(const QString& text) {
    const std::string answer = text.toStdString();
    if (answer == bridge::kDone) return Answer::Delivered;
    if (answer == bridge::kNoFocus) return Answer::NoFocus;
    if (answer == bridge::kNotSelected) return Answer::NotSelected;
    return Answer::Refused;
}

// A name nobody owns, an object or method that is not there: that framework's half is not
// running. A call that got no reply in time: it hangs.
Answer FromError(const QDBusError& error) {
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ? Answer::NoAnswer
                                                                                      : Answer::Unreachable;
}

// Of two answers, the one that says more about why nothing was delivered.
Answer Better(Answer a, Answer b) {
    auto rank = [](Answer x) {
        switch (x) {
        case Answer::Delivered: return 5;
        case Answer::Refused: return 4;
        case Answer::NoFocus: return 3;
        case Answer::NotSelected: return 2;
        case Answer::NoAnswer: return 1;
        case Answer::Unreachable: return 0;
        }
        return 0;
    };
    return rank(a) >= rank(b) ? a : b;
}

} // namespace

// One question, asked of each framework in turn until one delivers.
struct DBusInputMethodText::Call {
    const char* Method;
    QVariantList Arguments;
    Done OnAnswer;
    Reply Best;
};

// fcitx5 first: its module is always loaded, so it answers for every program that uses fcitx5;
// the IBus engine answers only while the user has it selected.
DBusInputMethodText::DBusInputMethodText()
    : frameworks_{{"fcitx5", bridge::kFcitx5Service}, {"IBus", bridge::kIBusService}} {}

DBusInputMethodText::~DBusInputMethodText() = default;

void DBusInputMethodText::Probe(Done done) {
    Ask(std::make_shared<Call>(Call{bridge::kState, {}, std::move(done), {}}), 0);
}

void DBusInputMethodText::CommitText(const std::string& utf8, Done done) {
    Ask(std::make_shared<Call>(Call{bridge::kCommitText, {QString::fromStdString(utf8)}, std::move(done), {}}), 0);
}

void DBusInputMethodText::SendKey(int virtualKey, Done done) {
    const std::string_view name = bridge::KeyName(virtualKey);
    if (name.empty()) return done({Answer::Refused, {}});
    const QString keyName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    Ask(std::make_shared<Call>(Call{bridge::kSendKey, {keyName}, std::move(done), {}}), 0);
}

// libdbus would otherwise fall back to starting a bus of its own through the X display.
bool DBusInputMethodText::SessionBusNamed() const {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

void DBusInputMethodText::Ask(std::shared_ptr<Call> call, std::size_t framework) {
    if (framework >= frameworks_.size() || !SessionBusNamed()) return call->OnAnswer(call->Best);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return call->OnAnswer(call->Best);
    QDBusMessage message = QDBusMessage::createMethodCall(frameworks_[framework].Service, bridge::kObjectPath,
                                                          bridge::kInterface, call->Method);
    message.setArguments(call->Arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kCallTimeoutMs), &calls_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_, [this, call, framework, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QString> reply = *watcher;
        const Answer answer = reply.isError() ? FromError(reply.error()) : FromBridgeAnswer(reply.value());
        if (answer != Answer::Unreachable && Better(answer, call->Best.answer) == answer)
            call->Best = {answer, frameworks_[framework].Name};
        // Too long or a key it does not send: another framework would refuse it just the same.
        if (answer == Answer::Delivered || answer == Answer::Refused) return call->OnAnswer(call->Best);
        Ask(call, framework + 1);
    });
}

} // namespace scribo::platform::dbus
