/*
 * Starts desktop programs detached and asks logind to power off over the system bus. Failures are
 * logged; only ShutDown also tells its caller.
 */
#include "platform/qt/QtDesktopActions.h"

#include "platform/Log.h"
#include "platform/ProcessStart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStandardPaths>
#include <QString>

namespace scribo::platform::qt {

namespace {

constexpr const char* kCategory = "desktop";
// The longest that ShutDown may hold up its calling thread while it waits for a reply.
constexpr int kQueryTimeoutMs = 3000;

void Start(const std::string& program, const std::vector<std::string>& args) {
    std::string error;
    if (!StartDetached(program, args, &error)) LogWarning(kCategory, "cannot start " + program + ": " + error);
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid.
const std::vector<std::string>& QtDesktopActions::Calculators() {
    static const std::vector<std::string> list{"gnome-calculator", "kcalc",       "mate-calc", "galculator",
                                               "qalculate-gtk",    "speedcrunch", "xcalc"};
    return list;
}

void QtDesktopActions::OpenUrl(const std::string& url) { Start("xdg-open", {url}); }

void QtDesktopActions::StartCalculator() {
    for (const std::string& name : Calculators()) {
        if (!QStandardPaths::findExecutable(QString::fromStdString(name)).isEmpty()) {
            // The search ends at the first program found, even if starting it fails. With kcalc
            // and xcalc installed, kcalc is started.
            Start(name, {});
            return;
        }
    }
    LogWarning(kCategory, "no calculator installed");
}

// logind powers off at once unless a program holds a blocking inhibitor or other users are logged
// in; interactive is false so no password dialog can appear behind the input system's windows.
bool QtDesktopActions::ShutDown() {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "PowerOff");
    call << false;
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, kQueryTimeoutMs);
    // A timeout or an unreachable bus also arrives as an error message, so it counts as a refusal.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        LogWarning(kCategory, "power-off refused: " + reply.errorMessage().toStdString());
        return false;
    }
    // Means that logind accepted the request, not that the machine is already off.
    return true;
}

} // namespace scribo::platform::qt
