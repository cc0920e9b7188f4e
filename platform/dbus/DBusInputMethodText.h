#pragma once

#include "platform/InputMethodText.h"

#include <QObject>

#include <string>
#include <vector>

namespace scribo::platform::dbus {

// The input-method route over the session bus: asks the fcitx5 module, then the IBus engine,
// in turn, until one delivers. Calls are asynchronous, answered on
// Qt's event loop, and time out after kCallTimeoutMs, so a framework that hangs never holds Scribo
// up. Without a session bus (none named in the environment, none in the runtime folder) nothing
// is called and every answer is Unreachable: no bus is ever started on the user's behalf.
class DBusInputMethodText : public InputMethodText {
public:
    static constexpr int kCallTimeoutMs = 1000;

    DBusInputMethodText();
    ~DBusInputMethodText() override;

    void Probe(Done done) override;
    void CommitText(const std::string& utf8, Done done) override;
    void SendKey(int virtualKey, Done done) override;

private:
    struct Framework {
        const char* Name;
        const char* Service;
    };
    struct Call;

    void Ask(std::shared_ptr<Call> call, std::size_t framework);
    bool SessionBusNamed() const;

    std::vector<Framework> frameworks_;
    // Owns the watchers of calls in flight: their answers die with it.
    QObject calls_;
};

} // namespace scribo::platform::dbus
