#include "imbridge/fcitx5/Fcitx5Bridge.h"

#include "platform/ImBridge.h"

#include <dbus_public.h>
#include <fcitx-utils/dbus/message.h>
#include <fcitx-utils/key.h>
#include <fcitx-utils/log.h>
#include <fcitx/addonfactory.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontext.h>

#include <unistd.h>

#ifdef SCRIBO_FCITX5_WAYLAND
#include <wayland_public.h>
#endif

namespace scribo::imbridge {
namespace {

namespace bridge = scribo::platform::imbridge;

// The bus daemon answers at once; a daemon that does not is not worth waiting for long.
constexpr std::uint64_t kBusDriverTimeoutUs = 500'000;
// A caller's check is kept; the list is cleared when it grows past this, as callers come and go.
constexpr std::size_t kCheckedCallersKept = 64;

std::string Answer(std::string_view answer) { return std::string(answer); }

} // namespace

TextInputObject::TextInputObject(fcitx::Instance& instance, fcitx::dbus::Bus& bus) : instance_(instance), bus_(bus) {}

std::string TextInputObject::CommitText(const std::string& text) {
    if (!CallerIsOurUser()) return Answer(bridge::kNotAllowed);
    if (text.size() > bridge::kMaxTextBytes) return Answer(bridge::kTooLong);
    fcitx::InputContext* context = FocusedContext();
    if (!context) return Answer(bridge::kNoFocus);
    if (!text.empty()) context->commitString(text);
    if (AfterSending) AfterSending();
    return Answer(bridge::kDone);
}

std::string TextInputObject::SendKey(const std::string& keyName) {
    if (!CallerIsOurUser()) return Answer(bridge::kNotAllowed);
    if (!bridge::IsBridgeKeyName(keyName)) return Answer(bridge::kUnknownKey);
    fcitx::InputContext* context = FocusedContext();
    if (!context) return Answer(bridge::kNoFocus);
    // Toolkits take a forwarded key as an event they queue for later, but a deletion of
    // surrounding text at once, as they take a commit: a correction (backspace, then the new
    // text) only stays in order the second way. Programs that keep no surrounding text get keys.
    const bool deletes = context->capabilityFlags().test(fcitx::CapabilityFlag::SurroundingText) &&
                         (keyName == "BackSpace" || keyName == "Delete");
    if (deletes) {
        context->deleteSurroundingText(keyName == "BackSpace" ? -1 : 0, 1);
    } else {
        const fcitx::Key key(keyName.c_str());
        context->forwardKey(key, false);
        context->forwardKey(key, true);
    }
    if (AfterSending) AfterSending();
    return Answer(bridge::kDone);
}

std::string TextInputObject::State() {
    if (!CallerIsOurUser()) return Answer(bridge::kNotAllowed);
    return Answer(FocusedContext() ? bridge::kDone : bridge::kNoFocus);
}

fcitx::InputContext* TextInputObject::FocusedContext() const {
    fcitx::InputContext* context = instance_.lastFocusedInputContext();
    return context && context->hasFocus() ? context : nullptr;
}

// Asks the bus daemon which user the caller runs as; anything it cannot say counts as a stranger.
bool TextInputObject::CallerIsOurUser() {
    const std::string caller = currentMessage()->sender();
    if (auto known = callerChecked_.find(caller); known != callerChecked_.end()) return known->second;
    auto question = bus_.createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                          "GetConnectionUnixUser");
    question << caller;
    auto reply = question.call(kBusDriverTimeoutUs);
    std::uint32_t uid = 0;
    bool ours = false;
    if (reply.type() == fcitx::dbus::MessageType::Reply) {
        reply >> uid;
        ours = reply && uid == ::getuid();
    }
    if (!ours) FCITX_WARN() << "scribo bridge: refused a call from " << caller << ", not this user";
    if (callerChecked_.size() >= kCheckedCallersKept) callerChecked_.clear();
    callerChecked_.emplace(caller, ours);
    return ours;
}

Fcitx5Bridge::Fcitx5Bridge(fcitx::Instance* instance) {
    fcitx::AddonInstance* dbus = instance->addonManager().addon("dbus", true);
    if (!dbus) {
        FCITX_ERROR() << "scribo bridge: fcitx5's D-Bus module is missing; Scribo cannot reach this session";
        return;
    }
    fcitx::dbus::Bus* bus = dbus->call<fcitx::IDBusModule::bus>();
    object_ = std::make_unique<TextInputObject>(*instance, *bus);
    if (!bus->addObjectVTable(bridge::kObjectPath, bridge::kInterface, *object_))
        FCITX_ERROR() << "scribo bridge: cannot put " << bridge::kObjectPath << " on the session bus";
#ifdef SCRIBO_FCITX5_WAYLAND
    if (fcitx::AddonInstance* wayland = instance->addonManager().addon("wayland")) {
        waylandWatches_.emplace_back(wayland->call<fcitx::IWaylandModule::addConnectionCreatedCallback>(
            [this](const std::string&, wl_display* display, fcitx::FocusGroup*) {
                waylandDisplays_.push_back(display);
            }));
        waylandWatches_.emplace_back(wayland->call<fcitx::IWaylandModule::addConnectionClosedCallback>(
            [this](const std::string&, wl_display* display) { std::erase(waylandDisplays_, display); }));
        object_->AfterSending = [this] {
            for (void* display : waylandDisplays_) wl_display_flush(static_cast<wl_display*>(display));
        };
    }
#endif
}

class Fcitx5BridgeFactory : public fcitx::AddonFactory {
public:
    fcitx::AddonInstance* create(fcitx::AddonManager* manager) override {
        return new Fcitx5Bridge(manager->instance());
    }
};

} // namespace scribo::imbridge

FCITX_ADDON_FACTORY(scribo::imbridge::Fcitx5BridgeFactory);
