#pragma once

#include "core/TBasicReceiver.h"
#include "platform/Canvas.h"

#include <memory>

namespace scribo {

// The two windows of signature mode as the receivers see them; the forms implement them.

// The full-screen surface: a frozen picture of the screen with the ink drawn over it. A mouse
// press on it raises cmSignFocus through OnCommand. Its pixels are needed only while signing: the
// surface may let them go when hidden, so the ink canvas is asked for again after each capture.
class SignSurface {
public:
    virtual ~SignSurface() = default;
    // Takes a picture of the screen as it is now, to be shown behind the ink.
    virtual void CaptureScreen() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Paints the screen picture over the whole surface, wiping the ink off.
    virtual void PaintBackground() = 0;
    // What the visible pen draws on; valid until the surface is hidden.
    virtual platform::Canvas& InkCanvas() = 0;

    TCommandEvent OnCommand;
};

// The small tool window with send, clear and exit. It never takes the keyboard focus, so the
// application that had it keeps it for the paste. Its buttons raise through OnCommand.
class SignToolWindow {
public:
    virtual ~SignToolWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetSendEnabled(bool on) = 0;
    virtual bool SendEnabled() const = 0;
    // Raises the window above the surface (a press on the surface must not bury it).
    virtual void BringToFront() = 0;
    virtual int Width() const = 0;
    virtual void MoveTo(int left, int top) = 0;

    TCommandEvent OnCommand;
};

// Makes the windows; the receivers own what it makes.
class SignWindowFactory {
public:
    virtual ~SignWindowFactory() = default;
    virtual std::unique_ptr<SignSurface> CreateSurface() = 0;
    virtual std::unique_ptr<SignToolWindow> CreateToolWindow() = 0;
};

} // namespace scribo
