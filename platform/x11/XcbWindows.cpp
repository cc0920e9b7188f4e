#include "platform/x11/XcbWindows.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// Last: X headers.
#include <xcb/xcb.h>

namespace scribo::platform::x11 {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// X11 reserves 0 for "no window" and 1 for "the focus follows the pointer".
constexpr unsigned long kPointerRoot = 1;

} // namespace

unsigned int XcbWindows::Atom(const char* name) const {
    for (const auto& [known, atom] : atoms_) {
        if (known == name) return atom;
    }
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    if (!reply) return XCB_ATOM_NONE; // the connection broke: asked again next time
    atoms_.emplace_back(name, reply->atom);
    return reply->atom;
}

unsigned long XcbWindows::WindowProperty(unsigned long window, unsigned int atom) const {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window), atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

std::optional<unsigned long> XcbWindows::CardinalProperty(unsigned long window, unsigned int atom) const {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window), atom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

bool XcbWindows::Exists(unsigned long window) const {
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, static_cast<xcb_window_t>(window)), &error));
    std::free(error);
    return reply != nullptr;
}

bool XcbWindows::MadeHere(unsigned long window) const {
    // The server hands every client a range of ids for the resources it makes.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    return window != 0 && (window & ~static_cast<unsigned long>(setup->resource_id_mask)) == setup->resource_id_base;
}

bool XcbWindows::WindowManagerRunning() const {
    // A compliant manager names a window of its own on the root; a stale id left by a manager
    // that died names a window that no longer exists.
    const unsigned long check = WindowProperty(root_, Atom("_NET_SUPPORTING_WM_CHECK"));
    return check != 0 && Exists(check);
}

unsigned long XcbWindows::ActiveWindow() const {
    if (WindowManagerRunning()) return WindowProperty(root_, Atom("_NET_ACTIVE_WINDOW"));
    return FocusWindow();
}

unsigned long XcbWindows::FocusWindow() const {
    const Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    if (!reply || reply->focus == XCB_NONE || reply->focus == kPointerRoot || reply->focus == root_) return 0;
    return reply->focus;
}

} // namespace scribo::platform::x11
