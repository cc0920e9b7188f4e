/*
 * Finds the active window's place, size and process over a private xcb connection. Open must
 * succeed before Current can return anything; windows_ doubles as the sign that it did.
 */
#include "platform/x11/X11ActiveWindow.h"

#include <cstdlib>

// Last: X headers.
#include <xcb/xcb.h>

namespace scribo::platform {

X11ActiveWindow::~X11ActiveWindow() {
    // Released before the connection it was built on is closed.
    windows_.reset();
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool X11ActiveWindow::Open(const std::string& name) {
    // A second call keeps the existing connection, whatever name it is given.
    if (windows_) return true;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection); // also frees a connection that failed
        return false;
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen number that the display name selected.
    for (int i = 0; i < screen && roots.rem > 0; ++i) xcb_screen_next(&roots);
    connection_ = connection;
    windows_ = std::make_unique<x11::XcbWindows>(connection, roots.data->root);
    return true;
}

std::optional<X11ActiveWindow::Info> X11ActiveWindow::Current() {
    if (!windows_) return std::nullopt;
    const unsigned long active = windows_->ActiveWindow();
    if (active == 0) return std::nullopt;
    const auto window = static_cast<xcb_window_t>(active);
    // xcb replies are allocated with malloc, hence std::free. The window may vanish between the
    // queries; the reply is then null and Current returns nothing.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(
            connection_,
            xcb_translate_coordinates(connection_, window, static_cast<xcb_window_t>(windows_->Root()), 0, 0), nullptr),
        &std::free);
    if (!geometry || !origin) return std::nullopt;
    Info info;
    // The window's own corner (0, 0) translated to the root; the geometry's x and y would be
    // relative to its parent, such as a manager's frame.
    info.x = origin->dst_x;
    info.y = origin->dst_y;
    info.width = geometry->width;
    info.height = geometry->height;
    info.pid = static_cast<int>(windows_->CardinalProperty(active, windows_->Atom("_NET_WM_PID")).value_or(0));
    return info;
}

} // namespace scribo::platform
