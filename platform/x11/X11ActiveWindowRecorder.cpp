#include "platform/x11/X11ActiveWindowRecorder.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

// Last: X headers.
#include <xcb/xcb.h>

namespace scribo::platform::x11 {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// X11 reserves 0 for "no window" and 1 for "the focus follows the pointer".
constexpr unsigned long kPointerRoot = 1;

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) throw std::runtime_error("the active window is only known on an X11 desktop");
    return x11->connection();
}

} // namespace

X11ActiveWindowRecorder::X11ActiveWindowRecorder() : connection_(QtConnection()) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

unsigned int X11ActiveWindowRecorder::Atom(const char* name) const {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<unsigned int>(XCB_ATOM_NONE);
}

namespace {

// The first window id of a WINDOW property, 0 when it is missing.
unsigned long WindowProperty(xcb_connection_t* connection, unsigned long window, unsigned int atom) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

bool X11ActiveWindowRecorder::WindowManagerRunning() const {
    // A compliant manager names a window of its own on the root; a stale id left by a manager
    // that died names a window that no longer exists.
    const unsigned long check = WindowProperty(connection_, root_, Atom("_NET_SUPPORTING_WM_CHECK"));
    return check != 0 && Exists(check);
}

bool X11ActiveWindowRecorder::Exists(unsigned long window) const {
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, static_cast<xcb_window_t>(window)), &error));
    std::free(error);
    return reply != nullptr;
}

unsigned long X11ActiveWindowRecorder::ActiveWindow() const {
    if (WindowManagerRunning()) return WindowProperty(connection_, root_, Atom("_NET_ACTIVE_WINDOW"));
    const Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    if (!reply || reply->focus == kPointerRoot || reply->focus == root_) return 0;
    return reply->focus;
}

void X11ActiveWindowRecorder::Record() {
    const unsigned long active = ActiveWindow();
    if (active != 0 && !IsOwn(active)) recorded_ = active;
}

void X11ActiveWindowRecorder::Restore() {
    if (recorded_ == 0) return;
    if (!Exists(recorded_)) {
        recorded_ = 0;
        return;
    }
    if (ActiveWindow() != recorded_) Activate(recorded_);
}

void X11ActiveWindowRecorder::Activate(unsigned long window) const {
    const auto target = static_cast<xcb_window_t>(window);
    if (WindowManagerRunning()) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = Atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;  // the request comes from a pager-like tool: managers honour it
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, static_cast<xcb_window_t>(root_),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    }
    xcb_flush(connection_);
}

} // namespace scribo::platform::x11
