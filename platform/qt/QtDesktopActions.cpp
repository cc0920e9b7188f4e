#include "platform/qt/QtDesktopActions.h"

#include "platform/IniText.h"
#include "platform/Log.h"
#include "platform/ProcessStart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace scribo::platform::qt {

namespace {

constexpr const char* kCategory = "desktop";
constexpr int kQueryTimeoutMs = 3000;

void Start(const std::string& program, const std::vector<std::string>& args) {
    std::string error;
    if (!StartDetached(program, args, &error)) LogWarning(kCategory, "cannot start " + program + ": " + error);
}

// The first word of an entry's Exec line, which names the program (field codes such as %u follow).
QString ProgramOfDesktopEntry(const QString& entryId) {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entryId);
    if (path.isEmpty()) return {};
    const auto entry = IniText::Load(QFile::encodeName(path).toStdString());
    const auto exec = entry ? entry->Value("Desktop Entry", "Exec") : std::nullopt;
    if (!exec) return {};
    const QStringList words = QProcess::splitCommand(QString::fromStdString(*exec));
    if (words.isEmpty()) return {};
    const QString program = QStandardPaths::findExecutable(words.first());
    return program.isEmpty() ? words.first() : program;
}

QString DefaultBrowserEntry() {
    QProcess query;
    query.start("xdg-settings", {"get", "default-web-browser"});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

} // namespace

const std::vector<std::string>& QtDesktopActions::Calculators() {
    static const std::vector<std::string> list{"gnome-calculator", "kcalc",       "mate-calc", "galculator",
                                               "qalculate-gtk",    "speedcrunch", "xcalc"};
    return list;
}

void QtDesktopActions::OpenUrl(const std::string& url) { Start("xdg-open", {url}); }

void QtDesktopActions::StartCalculator() {
    for (const std::string& name : Calculators()) {
        if (!QStandardPaths::findExecutable(QString::fromStdString(name)).isEmpty()) {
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
    if (reply.type() == QDBusMessage::ErrorMessage) {
        LogWarning(kCategory, "power-off refused: " + reply.errorMessage().toStdString());
        return false;
    }
    return true;
}

std::string QtDesktopActions::FindBrowser() {
    if (const QString entry = DefaultBrowserEntry(); !entry.isEmpty()) {
        if (const QString program = ProgramOfDesktopEntry(entry); !program.isEmpty()) return program.toStdString();
    }
    return QStandardPaths::findExecutable("x-www-browser").toStdString();
}

} // namespace scribo::platform::qt
