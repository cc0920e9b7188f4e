#pragma once

#include <string>

namespace scribo {

// Starting Scribo when the user logs in, through the desktop's autostart folder
// ($XDG_CONFIG_HOME/autostart/, by default ~/.config/autostart/).
std::string AutostartFile();
bool IsAutostartEnabled();
// Writes or removes the entry. False with a reason in error when the folder cannot be written.
bool SetAutostart(bool enabled, std::string* error = nullptr);

} // namespace scribo
