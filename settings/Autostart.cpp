#include "settings/Autostart.h"

#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace scribo {

namespace {
// Stands in for the template where the program folder has none. TryExec lets the desktop skip the
// entry once Scribo is uninstalled: removing the package cannot reach the users' own folders.
constexpr const char* kEntry = "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Scribo\n"
                               "Comment=Chinese handwriting input for pen tablets\n"
                               "Comment[zh_CN]=手写连笔识别输入\n"
                               "TryExec=scribo\n"
                               "Exec=scribo\n"
                               "Terminal=false\n"
                               "X-GNOME-Autostart-enabled=true\n";

// The template shipped in the program folder, so the entry is the one the installation describes.
std::string EntryText() {
    std::ifstream shipped(platform::ProgramFolder() + "autostart/scribo.desktop", std::ios::binary);
    std::ostringstream text;
    if (shipped && text << shipped.rdbuf()) return text.str();
    return kEntry;
}

std::string AutostartFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/autostart/";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/autostart/";
}
} // namespace

std::string AutostartFile() { return AutostartFolder() + "scribo.desktop"; }

bool IsAutostartEnabled() {
    std::error_code ec;
    return std::filesystem::is_regular_file(AutostartFile(), ec);
}

bool SetAutostart(bool enabled, std::string* error) {
    if (enabled) {
        return platform::EnsureFolder(AutostartFolder(), error) &&
               platform::WriteFileAtomically(AutostartFile(), EntryText(), error);
    }
    std::error_code ec;
    std::filesystem::remove(AutostartFile(), ec);
    if (ec && error) *error = "cannot remove " + AutostartFile() + ": " + ec.message();
    return !ec;
}

} // namespace scribo
