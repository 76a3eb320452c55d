#include "window_icon.h"

#include <X11/Xatom.h>

#include <cstddef>
#include <vector>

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

// One image of the property: its width and height, then each pixel as
// 0xAARRGGBB. Xlib passes format-32 data as longs, whatever their width.
void AppendImage(std::vector<unsigned long>& data, unsigned long side, const unsigned char* rgba) {
    data.push_back(side);
    data.push_back(side);
    for (std::size_t pixel = 0; pixel < side * side; ++pixel, rgba += kBytesPerPixel) {
        data.push_back(static_cast<unsigned long>(rgba[3]) << 24 | static_cast<unsigned long>(rgba[0]) << 16 |
                       static_cast<unsigned long>(rgba[1]) << 8 | rgba[2]);
    }
}

}  // namespace

void SetWindowIcon(Display* display, Window window) {
    std::vector<unsigned long> data;
    AppendImage(data, 48, kIcon48);
    AppendImage(data, 64, kIcon64);
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}
