#pragma once

#include <fcitx-utils/dbus/bus.h>
#include <fcitx-utils/dbus/objectvtable.h>
#include <fcitx/addoninstance.h>
#include <fcitx/instance.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scribo::imbridge {

// The D-Bus object through which Scribo commits its texts and sends its keys to the input context
// that has the focus (platform/ImBridge.h has the names and the answers). Every call comes from the
// session bus, which admits the user's own processes only; the caller's user is checked once more
// here, so a bus that lets other users in (a shared or a TCP bus) still lets none of them type.
class TextInputObject : public fcitx::dbus::ObjectVTable<TextInputObject> {
public:
    TextInputObject(fcitx::Instance& instance, fcitx::dbus::Bus& bus);

    std::string CommitText(const std::string& text);
    std::string SendKey(const std::string& keyName);
    std::string State();

    // Called after every commit, deletion and key, once fcitx5 has queued them for the program.
    std::function<void()> AfterSending;

private:
    bool CallerIsOurUser();
    fcitx::InputContext* FocusedContext() const;

    fcitx::Instance& instance_;
    fcitx::dbus::Bus& bus_;
    // Unique bus names never come back within a bus's life, so what was learnt of one holds.
    std::map<std::string, bool> callerChecked_;

    FCITX_OBJECT_VTABLE_METHOD(CommitText, "CommitText", "s", "s");
    FCITX_OBJECT_VTABLE_METHOD(SendKey, "SendKey", "s", "s");
    FCITX_OBJECT_VTABLE_METHOD(State, "State", "", "s");
};

// The addon: always loaded (not an input method of its own), it puts the object on fcitx5's
// session-bus connection, beside whatever input method the user has chosen.
class Fcitx5Bridge : public fcitx::AddonInstance {
public:
    explicit Fcitx5Bridge(fcitx::Instance* instance);

private:
    std::unique_ptr<TextInputObject> object_;
    // The Wayland connections of fcitx5's wayland addon: what fcitx5 queues on them for a call
    // that did not come from Wayland leaves only when fcitx5 next hears from the compositor, so
    // a commit would wait for the user's next key. They are flushed after each call instead.
    std::vector<void*> waylandDisplays_;
    std::vector<std::shared_ptr<void>> waylandWatches_;
};

} // namespace scribo::imbridge
