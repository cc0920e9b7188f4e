/*
 * Copies the root window's pixels into a QImage and tells whether a compositing manager is
 * running. The grab copies whole rows when the server's pixel layout matches Format_RGB32, and
 * otherwise converts pixel by pixel through the channel masks.
 */
#include "platform/x11/RootImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstring>
#include <string>

namespace scribo::platform::x11 {

namespace {

// True when each pixel is already a native-endian 32-bit 0xRRGGBB value, so its bytes can be
// copied unchanged.
bool IsPlainRgb32(const XImage& image) {
    constexpr int kNativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
           image.blue_mask == 0xFF && image.byte_order == kNativeOrder;
}

// Scales a masked channel value to 0..255.
int Channel(unsigned long pixel, unsigned long mask) {
    // Without this the search for the lowest set bit below would never end.
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    const unsigned long max = mask >> shift;
    // For mask 0xF800 the shift is 11 and max is 31, so a channel value of 16 becomes 16 * 255 /
    // 31 = 131.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

QImage GrabRoot(_XDisplay* display, const QRect& rect) {
    const int screen = DefaultScreen(display);
    // XGetImage fails outright for a rectangle that reaches beyond the root window.
    const QRect onScreen = rect.intersected(QRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)));
    if (onScreen.isEmpty()) return {};
    XImage* image = XGetImage(display, RootWindow(display, screen), onScreen.x(), onScreen.y(),
                              static_cast<unsigned>(onScreen.width()), static_cast<unsigned>(onScreen.height()),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    QImage result(onScreen.width(), onScreen.height(), QImage::Format_RGB32);
    if (IsPlainRgb32(*image)) {
        // Copied by row, because bytes_per_line may include padding that differs from the
        // QImage's.
        for (int y = 0; y < result.height(); ++y)
            std::memcpy(result.scanLine(y), image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(result.width()) * 4);
    } else {
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                result.setPixel(
                    x, y,
                    qRgb(Channel(p, image->red_mask), Channel(p, image->green_mask), Channel(p, image->blue_mask)));
            }
    }
    // Frees the pixel data along with the structure, so it must come after the last read.
    XDestroyImage(image);
    return result;
}

bool CompositingManagerRunning(_XDisplay* display) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    // False creates the atom if it does not exist yet, so the owner query gets a real atom; screen
    // 0 asks for _NET_WM_CM_S0.
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return XGetSelectionOwner(display, selection) != None;
}

} // namespace scribo::platform::x11
