#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace scribo::platform::x11 {

// Questions about the windows of one X display, over an xcb connection owned by someone else
// (Qt's, or one of our own): which window is active, whether a window manager runs, and the
// properties that tell. Window ids are the server's own; 0 is none.
class XcbWindows {
public:
    XcbWindows(xcb_connection_t* connection, unsigned long root) : connection_(connection), root_(root) {}

    xcb_connection_t* Connection() const { return connection_; }
    unsigned long Root() const { return root_; }

    // Interned on first use and remembered: an atom never changes for the life of the server.
    unsigned int Atom(const char* name) const;
    // The first window id of a WINDOW property, 0 when it is missing.
    unsigned long WindowProperty(unsigned long window, unsigned int atom) const;
    // The first item of a CARDINAL property, nothing when it is missing.
    std::optional<unsigned long> CardinalProperty(unsigned long window, unsigned int atom) const;
    bool Exists(unsigned long window) const;
    // Whether the window was made over this connection (by Qt, when the connection is Qt's).
    bool MadeHere(unsigned long window) const;

    bool WindowManagerRunning() const;
    // The window manager's active window; without a manager, the window with the input focus.
    unsigned long ActiveWindow() const;
    // The window with the input focus; 0 when the focus is on nothing, on the root window or
    // follows the pointer.
    unsigned long FocusWindow() const;

private:
    xcb_connection_t* connection_;
    unsigned long root_;
    mutable std::vector<std::pair<std::string, unsigned int>> atoms_;
};

} // namespace scribo::platform::x11
