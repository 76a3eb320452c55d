#include "window_icon.h"

#include <X11/Xatom.h>

#include <array>
#include <cstddef>

namespace {

// Rows of RGBA bytes from the top, as tools/icons.sh writes them beside the
// PNG files of the same pixels.
const unsigned char kIcon48[] = {
#include "icon-48.inc"
};
const unsigned char kIcon64[] = {
#include "icon-64.inc"
};
constexpr std::size_t kBytesPerPixel = 4;
static_assert(sizeof(kIcon48) == kBytesPerPixel * 48 * 48 && sizeof(kIcon64) == kBytesPerPixel * 64 * 64);

// The property: each image's width and height, then each pixel as
// 0xAARRGGBB. Xlib passes format-32 data as longs, whatever their width.
// Held in static storage, as the programs allocate nothing on the heap.
constexpr std::size_t kIconLongs = 2 + 48 * 48 + 2 + 64 * 64;
std::array<unsigned long, kIconLongs> iconProperty;

// Writes one image at out and returns where the next one goes.
unsigned long* AppendImage(unsigned long* out, unsigned long side, const unsigned char* rgba) {
    *out++ = side;
    *out++ = side;
    for (std::size_t pixel = 0; pixel < side * side; ++pixel, rgba += kBytesPerPixel) {
        *out++ = static_cast<unsigned long>(rgba[3]) << 24 | static_cast<unsigned long>(rgba[0]) << 16 |
                 static_cast<unsigned long>(rgba[1]) << 8 | rgba[2];
    }
    return out;
}

}  // namespace

void SetWindowIcon(Display* display, Window window) {
    AppendImage(AppendImage(iconProperty.data(), 48, kIcon48), 64, kIcon64);
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(iconProperty.data()), static_cast<int>(iconProperty.size()));
}
