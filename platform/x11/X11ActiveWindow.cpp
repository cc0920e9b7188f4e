#include "platform/x11/X11ActiveWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace scribo::platform {

namespace {

// The first 32-bit item of a property, or nothing.
std::optional<unsigned long> CardinalProperty(Display* display, Window window, const char* name, Atom type) {
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, True);
    if (property == None || XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format,
                                               &count, &after, &data) != Success)
        return std::nullopt;
    std::optional<unsigned long> value;
    if (data != nullptr && count == 1 && format == 32) value = *reinterpret_cast<unsigned long*>(data);
    if (data != nullptr) XFree(data);
    return value;
}

} // namespace

X11ActiveWindow::~X11ActiveWindow() {
    if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool X11ActiveWindow::Open(const std::string& name) {
    if (display_ == nullptr) display_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    return display_ != nullptr;
}

std::optional<X11ActiveWindow::Info> X11ActiveWindow::Current() {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return std::nullopt;
    const Window root = DefaultRootWindow(display);
    const auto active = CardinalProperty(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!active || *active == 0) return std::nullopt;
    const auto window = static_cast<Window>(*active);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    Info info;
    Window child;
    XTranslateCoordinates(display, window, root, 0, 0, &info.x, &info.y, &child);
    info.width = attributes.width;
    info.height = attributes.height;
    info.pid = static_cast<int>(CardinalProperty(display, window, "_NET_WM_PID", XA_CARDINAL).value_or(0));
    return info;
}

} // namespace scribo::platform
