#pragma once

class QWidget;

namespace scribo::platform::x11 {

// Makes a window that refuses the focus (Qt::WindowDoesNotAcceptFocus, which Qt writes as
// WM_HINTS input False) refuse it in a Wayland session too. Qt also offers WM_TAKE_FOCUS on every
// window, and to wlroots compositors (sway) input False with WM_TAKE_FOCUS is a window that
// focuses itself: they hand it the keyboard when it appears, and the program the user writes into
// loses its input context. Without WM_TAKE_FOCUS the window is one that takes no input from the
// keyboard at all, which is what it is. sway also focuses any managed window that is clicked, so
// the window is placed by itself (override-redirect) as well: it stands where the program puts
// it, and the compositor neither frames, moves nor focuses it. Call it whenever the window is
// shown, before it is mapped (its showEvent): a window made again gets Qt's protocols again. Does
// nothing outside Xwayland.
void KeepFocusAwayUnderXwayland(QWidget& window);

} // namespace scribo::platform::x11
