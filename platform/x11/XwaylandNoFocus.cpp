/*
 * Takes WM_TAKE_FOCUS out of a Qt window's WM_PROTOCOLS list and marks the window
 * override-redirect, over Qt's own xcb connection. The list is read, filtered and written back
 * whole, so the window's other protocols stay. Outside Xwayland, on another Qt platform or without
 * a reply to the read, nothing is written.
 */
#include "platform/x11/XwaylandNoFocus.h"

#include "platform/DisplaySession.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <vector>

// Last: X headers.
#include <xcb/xcb.h>

namespace scribo::platform::x11 {

namespace {

// Waits for the server's reply; the 0 asks it to create a name it does not know yet. A failed
// request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

void KeepFocusAwayUnderXwayland(QWidget& window) {
    if (CurrentDisplaySession() != DisplaySession::Xwayland || QGuiApplication::platformName() != "xcb") return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    // winId() creates the native window if there is none yet, so the requests below have a target.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = Atom(connection, "WM_TAKE_FOCUS");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, protocols, XCB_ATOM_ATOM, 0, 32), nullptr);
    if (!reply) return;
    std::vector<xcb_atom_t> kept;
    if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four: 8 bytes are 2 atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            if (atoms[i] != takeFocus) kept.push_back(atoms[i]);
    }
    std::free(reply);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(kept.size()), kept.data());
    // sway still hands a managed window the focus when it is clicked, whatever its hints; a window
    // of its own placing (override-redirect) of the utility type it never focuses.
    const std::uint32_t overrideRedirect = 1;
    xcb_change_window_attributes(connection, id, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    // xcb only queues requests; the flush sends them to the server.
    xcb_flush(connection);
}

} // namespace scribo::platform::x11
