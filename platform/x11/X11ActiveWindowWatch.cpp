#include "platform/x11/X11ActiveWindowWatch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>
#include <memory>
#include <optional>

// Last: X headers.
#include <xcb/xcb.h>

namespace scribo::platform::x11 {
namespace {

constexpr std::uint32_t kRootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;

// The events this connection has selected on a window; nothing when the window is gone.
std::optional<std::uint32_t> OurEvents(xcb_connection_t* connection, unsigned long window) {
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window)), &error),
        &std::free);
    std::free(error);
    if (!reply) return std::nullopt;
    return reply->your_event_mask;
}

// A window of another program may be gone by the time the request arrives: the error is dropped
// here rather than reported to Qt, which would log it.
void SelectEvents(xcb_connection_t* connection, unsigned long window, std::uint32_t events) {
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection, static_cast<xcb_window_t>(window), XCB_CW_EVENT_MASK, &events);
    xcb_discard_reply(connection, cookie.sequence);
}

} // namespace

X11ActiveWindowWatch::X11ActiveWindowWatch(const XcbWindows& windows, std::function<void()> changed)
    : windows_(windows), changed_(std::move(changed)), activeAtom_(windows_.Atom("_NET_ACTIVE_WINDOW")),
      checkAtom_(windows_.Atom("_NET_SUPPORTING_WM_CHECK")) {
    xcb_connection_t* connection = windows_.Connection();
    rootMask_ = OurEvents(connection, windows_.Root()).value_or(0);
    SelectEvents(connection, windows_.Root(), rootMask_ | kRootEvents);
    FollowFocus();
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ActiveWindowWatch::~X11ActiveWindowWatch() {
    // Without the application its connection is closed already, and the server has forgotten
    // what we selected with it.
    if (!QCoreApplication::instance()) return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    StopWatchingFocus();
    SelectEvents(windows_.Connection(), windows_.Root(), rootMask_);
    xcb_flush(windows_.Connection());
}

bool X11ActiveWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == windows_.Root() && (property->atom == activeAtom_ || property->atom == checkAtom_))
            ChangedSoon();
        break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        // Focus moving between two windows of other programs is told to those windows only; to
        // and from nothing or the root window, it is told on the root window.
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->event == windows_.Root() || (watched_ != 0 && focus->event == watched_)) ChangedSoon();
        break;
    }
    default: break;
    }
    return false; // Qt handles every event as before
}

void X11ActiveWindowWatch::ChangedSoon() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            FollowFocus();
            xcb_flush(windows_.Connection());
            if (changed_) changed_();
        },
        Qt::QueuedConnection);
}

void X11ActiveWindowWatch::FollowFocus() {
    xcb_connection_t* connection = windows_.Connection();
    // The focus may move on while we start watching its window: look again until it holds still.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const unsigned long focus = windows_.FocusWindow();
        if (focus == watched_) return;
        StopWatchingFocus();
        if (focus == 0) return;
        if (windows_.MadeHere(focus)) {
            // Qt's own windows report their focus changes to this connection already, and their
            // event masks are Qt's business.
            watched_ = focus;
            return;
        }
        const auto mask = OurEvents(connection, focus);
        if (!mask) continue; // gone already
        watched_ = focus;
        watchedMask_ = *mask;
        SelectEvents(connection, focus, watchedMask_ | XCB_EVENT_MASK_FOCUS_CHANGE);
    }
}

void X11ActiveWindowWatch::StopWatchingFocus() {
    if (watched_ != 0 && !windows_.MadeHere(watched_)) SelectEvents(windows_.Connection(), watched_, watchedMask_);
    watched_ = 0;
    watchedMask_ = 0;
}

} // namespace scribo::platform::x11
