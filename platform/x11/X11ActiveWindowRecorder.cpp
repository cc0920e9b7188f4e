/*
 * Remembers the last active window that is not the program's own and can make it active again.
 * Record and Restore work as a pair over recorded_, where 0 means nothing is remembered. Requests
 * travel over Qt's X11 connection, which belongs to Qt and is not closed here.
 */
#include "platform/x11/X11ActiveWindowRecorder.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <stdexcept>

// Last: X headers.
#include <xcb/xcb.h>

namespace scribo::platform::x11 {
namespace {

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) throw std::runtime_error("the active window is only known on an X11 desktop");
    return x11->connection();
}

XcbWindows QtWindows() {
    xcb_connection_t* connection = QtConnection();
    // Takes the root of the first screen the server lists.
    return {connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
}

} // namespace

X11ActiveWindowRecorder::X11ActiveWindowRecorder() : windows_(QtWindows()) {}

X11ActiveWindowRecorder::~X11ActiveWindowRecorder() = default;

void X11ActiveWindowRecorder::Watch(std::function<void()> changed) {
    // The old watch goes first, so two never run together; an empty function just stops watching.
    watch_.reset();
    if (changed) watch_ = std::make_unique<X11ActiveWindowWatch>(windows_, std::move(changed));
}

void X11ActiveWindowRecorder::Record() {
    const unsigned long active = ActiveWindow();
    // With no active window, or one of our own, the earlier record is kept.
    if (active != 0 && !IsOwn(active)) recorded_ = active;
}

void X11ActiveWindowRecorder::Restore() {
    if (recorded_ == 0) return;
    if (!windows_.Exists(recorded_)) {
        // The window has gone, so its number is forgotten and later calls return at once.
        recorded_ = 0;
        return;
    }
    if (ActiveWindow() != recorded_) Activate(recorded_);
}

void X11ActiveWindowRecorder::Activate(unsigned long window) const {
    xcb_connection_t* connection = windows_.Connection();
    const auto target = static_cast<xcb_window_t>(window);
    if (WindowManagerRunning()) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = windows_.Atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // the request comes from a pager-like tool: managers honour it
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with the substructure masks, which is how a window manager receives
        // such requests.
        xcb_send_event(connection, 0, static_cast<xcb_window_t>(windows_.Root()),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        // With no manager to ask, the focus is set directly; it reverts to the parent if the
        // target stops being viewable.
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    }
    // xcb buffers requests, so without the flush this one could sit unsent.
    xcb_flush(connection);
}

} // namespace scribo::platform::x11
