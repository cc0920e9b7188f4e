#pragma once

#include <ibus.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace scribo::imbridge {

// Scribo's half inside IBus: the engine "Scribo 手写". IBus makes one engine for each input
// context while the user has it selected; every key goes past them unchanged, so the user types
// as without an input method. Scribo commits its texts and sends its keys through the engine of
// the context that has the focus, by D-Bus calls on the user's session bus (platform/ImBridge.h
// has the names and the answers). The session bus admits the user's own processes only; the
// caller's user is checked once more here, so a bus that lets other users in (a shared or a TCP
// bus) still lets none of them type.
class IBusBridge {
public:
    // engineName: the engine of the component file that this program makes.
    IBusBridge(IBusFactory* factory, std::string engineName);
    ~IBusBridge();
    IBusBridge(const IBusBridge&) = delete;
    IBusBridge& operator=(const IBusBridge&) = delete;

    // Takes the bridge's name on the session bus, when there is one. False, with the reason on
    // standard error, when none is named: no bus is started on the user's behalf.
    bool ServeSessionBus();

private:
    struct Engine {
        bool enabled = false;
        bool focused = false;
        // IBus's stand-in context for a desktop or a program with no input: focused, but
        // nothing typed there arrives anywhere.
        bool standIn = false;
        // When it last took the focus, to tell the newest of two focused engines.
        std::uint64_t focusOrder = 0;
    };

    static IBusEngine* OnCreateEngine(IBusFactory* factory, const gchar* name, gpointer self);
    static void OnEnable(IBusEngine* engine, gpointer self);
    static void OnDisable(IBusEngine* engine, gpointer self);
    static void OnFocusIn(IBusEngine* engine, gpointer self);
    static void OnFocusInId(IBusEngine* engine, const gchar* objectPath, const gchar* client, gpointer self);
    static void OnFocusOut(IBusEngine* engine, gpointer self);
    static void OnFocusOutId(IBusEngine* engine, const gchar* objectPath, gpointer self);
    static void OnDestroy(IBusEngine* engine, gpointer self);
    static void OnBusAcquired(GDBusConnection* connection, const gchar* name, gpointer self);
    static void OnNameLost(GDBusConnection* connection, const gchar* name, gpointer self);
    static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* objectPath,
                             const gchar* interfaceName, const gchar* methodName, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);

    std::string_view CommitText(const std::string& utf8);
    std::string_view SendKey(const std::string& keyName);
    std::string_view State() const;
    bool CallerIsOurUser(GDBusConnection* connection, const std::string& caller);

    void TakeFocus(IBusEngine* engine);
    // The engine of the focused input context, or none; whyNot says why there is none.
    IBusEngine* FocusedEngine(std::string_view* whyNot) const;

    IBusFactory* factory_;
    std::string engineName_;
    std::map<IBusEngine*, Engine> engines_;
    std::uint64_t focusCount_ = 0;
    unsigned enginesMade_ = 0;
    guint nameOwner_ = 0;
    GDBusNodeInfo* interface_ = nullptr;
    // Unique bus names never come back within a bus's life, so what was learnt of one holds.
    std::map<std::string, bool> callerChecked_;
};

} // namespace scribo::imbridge
