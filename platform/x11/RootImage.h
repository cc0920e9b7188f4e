#pragma once

#include <QImage>
#include <QRect>

struct _XDisplay;

namespace scribo::platform::x11 {

// What the screen shows in rect (root window coordinates, clipped to the screen), windows
// included, as an RGB32 image; a null image when nothing of rect is on the screen.
QImage GrabRoot(_XDisplay* display, const QRect& rect);

// True while a compositing manager runs on the display's default screen: it owns the
// _NET_WM_CM_S<screen> selection.
bool CompositingManagerRunning(_XDisplay* display);

} // namespace scribo::platform::x11
