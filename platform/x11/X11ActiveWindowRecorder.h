#pragma once

#include "platform/ActiveWindowRecorder.h"
#include "platform/x11/X11ActiveWindowWatch.h"
#include "platform/x11/XcbWindows.h"

#include <memory>

namespace scribo::platform::x11 {

// The active window on an X11 desktop. With a window manager running that is _NET_ACTIVE_WINDOW,
// and handing it back is a request to the manager; without one it is the input focus, set
// directly. Uses the connection of the running Qt application (xcb platform), whose events also
// tell it when to look again.
class X11ActiveWindowRecorder : public ActiveWindowRecorder {
public:
    X11ActiveWindowRecorder();
    ~X11ActiveWindowRecorder() override;

    void Record() override;
    void Restore() override;
    unsigned long Recorded() const override { return recorded_; }
    void Watch(std::function<void()> changed) override;

    // The window that is active now (0 when none), whether or not it is ours.
    unsigned long ActiveWindow() const { return windows_.ActiveWindow(); }
    bool WindowManagerRunning() const { return windows_.WindowManagerRunning(); }

private:
    void Activate(unsigned long window) const;

    XcbWindows windows_;
    unsigned long recorded_ = 0;
    std::unique_ptr<X11ActiveWindowWatch> watch_;
};

} // namespace scribo::platform::x11
