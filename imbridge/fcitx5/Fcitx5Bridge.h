#pragma once

#include <fcitx-utils/dbus/bus.h>
#include <fcitx-utils/dbus/objectvtable.h>
#include <fcitx/addoninstance.h>
#include <fcitx/instance.h>

#include <map>
#include <memory>
#include <string>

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
};

} // namespace scribo::imbridge
