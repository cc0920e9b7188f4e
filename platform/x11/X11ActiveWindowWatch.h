#pragma once

#include "platform/x11/XcbWindows.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

namespace scribo::platform::x11 {

// Tells when the active window of the desktop may have changed, from the X server's own events on
// the connection of the running Qt application: _NET_ACTIVE_WINDOW or the manager's check window
// changing on the root window, and the input focus leaving the window that holds it, which is
// what tells on a desktop without a window manager. Nothing is asked of the server while nothing
// changes. A burst of events (a focus change brings several) ends in one call of changed, from
// the event loop.
class X11ActiveWindowWatch : public QObject, public QAbstractNativeEventFilter {
public:
    X11ActiveWindowWatch(const XcbWindows& windows, std::function<void()> changed);
    ~X11ActiveWindowWatch() override;
    X11ActiveWindowWatch(const X11ActiveWindowWatch&) = delete;
    X11ActiveWindowWatch& operator=(const X11ActiveWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The window whose focus changes are watched besides the root window's; 0 when none.
    unsigned long FocusWatched() const { return watched_; }

private:
    void FollowFocus();
    void StopWatchingFocus();
    void ChangedSoon();

    XcbWindows windows_;
    std::function<void()> changed_;
    unsigned int activeAtom_, checkAtom_;
    // Our connection's event masks before we added to them, given back when we stop. Qt selects
    // events on the root window and on its own windows over the same connection.
    std::uint32_t rootMask_ = 0;
    unsigned long watched_ = 0;
    std::uint32_t watchedMask_ = 0;
    bool pending_ = false;
};

} // namespace scribo::platform::x11
