#pragma once

#include <functional>
#include <vector>

namespace scribo::platform {

// Remembers the window the user works in, so that windows of ours that must never take the focus
// can hand it back should the window system give it to them (or to nobody) after one of our
// clicks. Window ids are the window system's own; 0 is none.
class ActiveWindowRecorder {
public:
    virtual ~ActiveWindowRecorder() = default;

    // Notes the active window now; windows of ours and "no window" are not noted.
    virtual void Record() = 0;
    // Activates the noted window again if it still exists and is no longer active.
    virtual void Restore() = 0;
    virtual unsigned long Recorded() const = 0;

    // From now on calls changed (on the user-interface thread) whenever the window system tells
    // that the active window may have changed; nothing polls, so an idle desktop costs nothing.
    // An empty function stops the calls.
    virtual void Watch(std::function<void()> changed) = 0;

    // Windows never to note: ours.
    void SetOwnWindows(std::vector<unsigned long> ids) { ownWindows_ = std::move(ids); }

protected:
    bool IsOwn(unsigned long id) const {
        for (unsigned long own : ownWindows_) {
            if (own == id) return true;
        }
        return false;
    }

private:
    std::vector<unsigned long> ownWindows_;
};

} // namespace scribo::platform
