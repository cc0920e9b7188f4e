#include "imbridge/ibus/IBusBridge.h"

#include "platform/ImBridge.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace scribo::imbridge {
namespace {

namespace bridge = scribo::platform::imbridge;

// The bus daemon answers at once; a daemon that does not is not worth waiting for long.
constexpr int kBusDriverTimeoutMs = 500;
// A caller's check is kept; the list is cleared when it grows past this, as callers come and go.
constexpr std::size_t kCheckedCallersKept = 64;
constexpr const char* kEnginePath = "/org/scribo/IBus/Engine/";

// IBus hands a forwarded key to the program with the kernel's code of the key beside its keysym;
// programs that look at the code (shortcuts, games) then see the key they expect.
struct KeyCode {
    std::string_view Name;
    guint Code;
};
constexpr std::array<KeyCode, bridge::kKeys.size()> kKeyCodes{{{"BackSpace", KEY_BACKSPACE},
                                                               {"Delete", KEY_DELETE},
                                                               {"Return", KEY_ENTER},
                                                               {"space", KEY_SPACE},
                                                               {"Tab", KEY_TAB},
                                                               {"Escape", KEY_ESC},
                                                               {"Left", KEY_LEFT},
                                                               {"Up", KEY_UP},
                                                               {"Right", KEY_RIGHT},
                                                               {"Down", KEY_DOWN},
                                                               {"Home", KEY_HOME},
                                                               {"End", KEY_END}}};

constexpr guint KeyCodeOf(std::string_view name) {
    for (const auto& key : kKeyCodes)
        if (key.Name == name) return key.Code;
    return 0;
}

constexpr bool EveryBridgeKeyHasACode() {
    for (const auto& key : bridge::kKeys)
        if (KeyCodeOf(key.Name) == 0) return false;
    return true;
}
static_assert(EveryBridgeKeyHasACode(), "a key the bridge sends has no key code here");

// GLib would otherwise start a bus of its own through the X display, as libdbus would in Scribo.
bool SessionBusNamed() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

std::string Method(const char* name, bool takesText) {
    return std::string("<method name='") + name + "'>" + (takesText ? "<arg type='s' direction='in'/>" : "") +
           "<arg type='s' direction='out'/></method>";
}

std::string Introspection() {
    return std::string("<node><interface name='") + bridge::kInterface + "'>" + Method(bridge::kCommitText, true) +
           Method(bridge::kSendKey, true) + Method(bridge::kState, false) + "</interface></node>";
}

} // namespace

IBusBridge::IBusBridge(IBusFactory* factory, std::string engineName)
    : factory_(factory), engineName_(std::move(engineName)) {
    g_signal_connect(factory_, "create-engine", G_CALLBACK(OnCreateEngine), this);
}

IBusBridge::~IBusBridge() {
    g_signal_handlers_disconnect_by_data(factory_, this);
    for (const auto& [engine, state] : engines_) g_signal_handlers_disconnect_by_data(engine, this);
    if (nameOwner_) g_bus_unown_name(nameOwner_);
    if (interface_) g_dbus_node_info_unref(interface_);
}

bool IBusBridge::ServeSessionBus() {
    if (!SessionBusNamed()) {
        std::fputs("ibus-engine-scribo: no session bus is named (DBUS_SESSION_BUS_ADDRESS, "
                   "$XDG_RUNTIME_DIR/bus): Scribo cannot reach this engine\n",
                   stderr);
        return false;
    }
    interface_ = g_dbus_node_info_new_for_xml(Introspection().c_str(), nullptr);
    // The newest engine program takes the name over from an older one that is still ending.
    nameOwner_ =
        g_bus_own_name(G_BUS_TYPE_SESSION, bridge::kIBusService,
                       GBusNameOwnerFlags(G_BUS_NAME_OWNER_FLAGS_ALLOW_REPLACEMENT | G_BUS_NAME_OWNER_FLAGS_REPLACE),
                       OnBusAcquired, nullptr, OnNameLost, this, nullptr);
    return true;
}

// IBus asks for an engine for each input context that turns to it.
IBusEngine* IBusBridge::OnCreateEngine(IBusFactory* factory, const gchar* name, gpointer self) {
    auto& bridge = *static_cast<IBusBridge*>(self);
    if (bridge.engineName_ != name) return nullptr;
    const std::string path = kEnginePath + std::to_string(++bridge.enginesMade_);
    // has-focus-id: IBus then says which program took the focus, so that its stand-in is known.
    auto* engine = static_cast<IBusEngine*>(
        g_object_new(IBUS_TYPE_ENGINE, "engine-name", name, "object-path", path.c_str(), "connection",
                     ibus_service_get_connection(IBUS_SERVICE(factory)), "has-focus-id", TRUE, nullptr));
    bridge.engines_[engine] = {};
    // Keys are left to IBusEngine's own handling, which passes every one of them on unchanged.
    g_signal_connect(engine, "enable", G_CALLBACK(OnEnable), self);
    g_signal_connect(engine, "disable", G_CALLBACK(OnDisable), self);
    g_signal_connect(engine, "focus-in", G_CALLBACK(OnFocusIn), self);
    g_signal_connect(engine, "focus-in-id", G_CALLBACK(OnFocusInId), self);
    g_signal_connect(engine, "focus-out", G_CALLBACK(OnFocusOut), self);
    g_signal_connect(engine, "focus-out-id", G_CALLBACK(OnFocusOutId), self);
    g_signal_connect(engine, "destroy", G_CALLBACK(OnDestroy), self);
    return engine;
}

void IBusBridge::OnEnable(IBusEngine* engine, gpointer self) {
    static_cast<IBusBridge*>(self)->engines_[engine].enabled = true;
    // Asks the program to keep IBus told of the text around the cursor: only then can a
    // correction delete the character before it in order with the texts (see SendKey).
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

void IBusBridge::OnDisable(IBusEngine* engine, gpointer self) {
    auto& state = static_cast<IBusBridge*>(self)->engines_[engine];
    state.enabled = false;
    state.focused = false;
}

void IBusBridge::OnFocusIn(IBusEngine* engine, gpointer self) { static_cast<IBusBridge*>(self)->TakeFocus(engine); }

// IBus says which kind of program the focus went to; "fake" is its stand-in context for the
// desktop and for programs that take no input. Older IBus calls OnFocusIn instead.
void IBusBridge::OnFocusInId(IBusEngine* engine, const gchar*, const gchar* client, gpointer self) {
    auto& bridge = *static_cast<IBusBridge*>(self);
    bridge.engines_[engine].standIn = g_strcmp0(client, "fake") == 0;
    bridge.TakeFocus(engine);
}

void IBusBridge::OnFocusOut(IBusEngine* engine, gpointer self) {
    static_cast<IBusBridge*>(self)->engines_[engine].focused = false;
}

void IBusBridge::OnFocusOutId(IBusEngine* engine, const gchar*, gpointer self) { OnFocusOut(engine, self); }

void IBusBridge::OnDestroy(IBusEngine* engine, gpointer self) {
    auto& bridge = *static_cast<IBusBridge*>(self);
    g_signal_handlers_disconnect_by_data(engine, self);
    bridge.engines_.erase(engine);
}

void IBusBridge::TakeFocus(IBusEngine* engine) {
    Engine& state = engines_[engine];
    state.focused = true;
    state.focusOrder = ++focusCount_;
}

IBusEngine* IBusBridge::FocusedEngine(std::string_view* whyNot) const {
    IBusEngine* newest = nullptr;
    std::uint64_t newestOrder = 0;
    bool anyEnabled = false;
    for (const auto& [engine, state] : engines_) {
        if (!state.enabled) continue;
        anyEnabled = true;
        if (state.focused && !state.standIn && state.focusOrder > newestOrder) {
            newest = engine;
            newestOrder = state.focusOrder;
        }
    }
    // No engine enabled: IBus has switched every context to another input method.
    if (!newest && whyNot) *whyNot = anyEnabled ? bridge::kNoFocus : bridge::kNotSelected;
    return newest;
}

std::string_view IBusBridge::CommitText(const std::string& utf8) {
    if (utf8.size() > bridge::kMaxTextBytes) return bridge::kTooLong;
    std::string_view whyNot;
    IBusEngine* engine = FocusedEngine(&whyNot);
    if (!engine) return whyNot;
    if (!utf8.empty()) ibus_engine_commit_text(engine, ibus_text_new_from_string(utf8.c_str()));
    return bridge::kDone;
}

std::string_view IBusBridge::SendKey(const std::string& keyName) {
    if (!bridge::IsBridgeKeyName(keyName)) return bridge::kUnknownKey;
    std::string_view whyNot;
    IBusEngine* engine = FocusedEngine(&whyNot);
    if (!engine) return whyNot;
    // Toolkits take a forwarded key as an event they queue for later, but a deletion of
    // surrounding text at once, as they take a commit: a correction (backspace, then the new
    // text) only stays in order the second way. Programs that keep no surrounding text get keys.
    if (engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) {
        if (keyName == "BackSpace") return ibus_engine_delete_surrounding_text(engine, -1, 1), bridge::kDone;
        if (keyName == "Delete") return ibus_engine_delete_surrounding_text(engine, 0, 1), bridge::kDone;
    }
    const guint keyval = ibus_keyval_from_name(keyName.c_str());
    const guint code = KeyCodeOf(keyName);
    ibus_engine_forward_key_event(engine, keyval, code, 0);
    ibus_engine_forward_key_event(engine, keyval, code, IBUS_RELEASE_MASK);
    return bridge::kDone;
}

std::string_view IBusBridge::State() const {
    std::string_view whyNot;
    return FocusedEngine(&whyNot) ? bridge::kDone : whyNot;
}

// Asks the bus daemon which user the caller runs as; anything it cannot say counts as a stranger.
bool IBusBridge::CallerIsOurUser(GDBusConnection* connection, const std::string& caller) {
    if (auto known = callerChecked_.find(caller); known != callerChecked_.end()) return known->second;
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetConnectionUnixUser",
                                                  g_variant_new("(s)", caller.c_str()), G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kBusDriverTimeoutMs, nullptr, nullptr);
    bool ours = false;
    if (reply) {
        guint32 uid = 0;
        g_variant_get(reply, "(u)", &uid);
        g_variant_unref(reply);
        ours = uid == ::getuid();
    }
    if (!ours) std::fprintf(stderr, "ibus-engine-scribo: refused a call from %s, not this user\n", caller.c_str());
    if (callerChecked_.size() >= kCheckedCallersKept) callerChecked_.clear();
    callerChecked_.emplace(caller, ours);
    return ours;
}

void IBusBridge::OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
                              const gchar* methodName, GVariant* parameters, GDBusMethodInvocation* invocation,
                              gpointer self) {
    auto& bridge = *static_cast<IBusBridge*>(self);
    const std::string method = methodName;
    std::string_view answer;
    if (!bridge.CallerIsOurUser(connection, sender ? sender : "")) {
        answer = bridge::kNotAllowed;
    } else if (method == bridge::kCommitText || method == bridge::kSendKey) {
        // The bus has checked the arguments against the interface: one string.
        const gchar* argument = nullptr;
        g_variant_get(parameters, "(&s)", &argument);
        answer = method == bridge::kCommitText ? bridge.CommitText(argument) : bridge.SendKey(argument);
    } else {
        answer = bridge.State();
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", std::string(answer).c_str()));
}

void IBusBridge::OnBusAcquired(GDBusConnection* connection, const gchar*, gpointer self) {
    auto& bridge = *static_cast<IBusBridge*>(self);
    static const GDBusInterfaceVTable vtable{OnMethodCall, nullptr, nullptr, {}};
    // The engine serves IBus whether or not the session bus stays.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    GError* error = nullptr;
    if (!g_dbus_connection_register_object(connection, bridge::kObjectPath, bridge.interface_->interfaces[0], &vtable,
                                           self, nullptr, &error)) {
        std::fprintf(stderr, "ibus-engine-scribo: cannot put %s on the session bus: %s\n", bridge::kObjectPath,
                     error->message);
        g_error_free(error);
    }
}

void IBusBridge::OnNameLost(GDBusConnection* connection, const gchar* name, gpointer) {
    if (!connection)
        std::fprintf(stderr, "ibus-engine-scribo: cannot reach the session bus: Scribo cannot reach this engine\n");
    else
        std::fprintf(stderr, "ibus-engine-scribo: %s went to a newer engine program\n", name);
}

} // namespace scribo::imbridge
