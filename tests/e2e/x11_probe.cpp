// Finding, reading, resizing and typing into a window through Xlib and XTest.
#include "x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "child_process.h"

namespace {

// Wraps one Xlib connection through which a test finds a program's window by title, reads its
// class, properties, size and pixels, and drives it with keys and resizes. The constructor
// connects and installs the error handler before any request about a window is made, so a query on
// a window that has vanished returns a failure, which the methods turn into nullopt or an empty
// result. Finding a window walks two levels of the window tree; grabbing pixels goes from the size
// to the on-screen part to the image. The waits repeat such queries through PollUntil.
int protocolErrors = 0;

// A window that closes between two requests is a normal event here, not a
// reason for Xlib's default handler to end the whole test run.
int RecordError(Display*, XErrorEvent*) {
    ++protocolErrors;
    // Xlib ignores the value; it is returning at all that lets the failed call report back to its
    // caller.
    return 0;
}

// Nullopt covers both a window without a name and one already gone. The name is copied because
// Xlib's buffer is freed here.
std::optional<std::string> Title(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return std::nullopt;
    std::string title(name);
    XFree(name);
    return title;
}

// How far a channel's mask lies from bit 0.
int ShiftOf(unsigned long mask) {
    int shift = 0;
    for (; mask != 0 && (mask & 1) == 0; mask >>= 1) ++shift;
    return shift;
}

// The image's pixels as 0xRRGGBB, row by row, appended to pixels. The
// screens the tests start hold 32 bits a pixel, which are read straight
// from the image's rows; any other layout goes through XGetPixel. Huge
// windows are read many times while a test waits for their frames, so this
// is kept plain enough to be quick in a debug build too: one pass over the
// pixels, appended a row at a time.
void AppendPixels(XImage& image, std::vector<std::uint32_t>& pixels) {
    const unsigned long masks[3] = {image.red_mask, image.green_mask, image.blue_mask};
    const int shifts[3] = {ShiftOf(masks[0]), ShiftOf(masks[1]), ShiftOf(masks[2])};
    const bool direct = image.format == ZPixmap && image.bits_per_pixel == 32;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        const auto* rowBytes = reinterpret_cast<const unsigned char*>(image.data) + std::ptrdiff_t{y} * image.bytes_per_line;
        std::uint32_t* out = row.data();
        for (int x = 0; x < image.width; ++x) {
            unsigned long pixel = 0;
            if (!direct) {
                pixel = XGetPixel(&image, x, y);
            } else {
                const unsigned char* b = rowBytes + std::ptrdiff_t{x} * 4;
                pixel = image.byte_order == LSBFirst
                            ? b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned long>(b[3]) << 24
                            : b[3] | b[2] << 8 | b[1] << 16 | static_cast<unsigned long>(b[0]) << 24;
            }
            out[x] = static_cast<std::uint32_t>(((pixel & masks[0]) >> shifts[0] & 0xff) << 16 |
                                                ((pixel & masks[1]) >> shifts[1] & 0xff) << 8 |
                                                ((pixel & masks[2]) >> shifts[2] & 0xff));
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
}

}  // namespace

// For example, 0x336699 gives red 51, green 102 and blue 153.
Rgb Unpack(std::uint32_t pixel) {
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
}

X11Probe::X11Probe() : display(XOpenDisplay(nullptr)) {
    if (display == nullptr) throw std::runtime_error("cannot open the X display named by DISPLAY");
    // The handler belongs to the whole process, not to this connection alone.
    XSetErrorHandler(RecordError);
    int event = 0, error = 0, major = 0, minor = 0;
    // The numbers returned are not used; only the extension's presence matters, since SendKey
    // depends on it.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
}

X11Probe::~X11Probe() { XCloseDisplay(display); }

namespace {

std::vector<Window> Children(Display* display, Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
    // Without children Xlib leaves a null pointer and a count of 0, which make an empty range
    // here.
    std::vector<Window> list(children, children + count);
    if (children != nullptr) XFree(children);
    return list;
}

// IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
// frame does not count.
bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The viewable top-level windows that have a title, with their titles. Where
// a window manager has put a program's window into a frame of its own (as
// weston does under Xwayland), the window inside the untitled frame counts.
std::vector<std::pair<Window, std::string>> TitledWindows(Display* display) {
    std::vector<std::pair<Window, std::string>> titled;
    for (const Window top : Children(display, DefaultRootWindow(display))) {
        if (!Viewable(display, top)) continue;
        if (auto title = Title(display, top)) {
            titled.emplace_back(top, std::move(*title));
            // A titled top-level window stands for itself: its children are not searched, so it is
            // listed once.
            continue;
        }
        for (const Window inner : Children(display, top)) {
            if (!Viewable(display, inner)) continue;
            if (auto title = Title(display, inner)) titled.emplace_back(inner, std::move(*title));
        }
    }
    return titled;
}

}  // namespace

void PrintTo(const WindowClassNames& names, std::ostream* out) {
    *out << '"' << names.instanceName << "\", \"" << names.className << '"';
}

FoundWindow X11Probe::WaitForWindow(const std::string& title, int tries, int pauseMs) {
    FoundWindow found;
    PollUntil(
        [&] {
            const auto titled = TitledWindows(display);
            // Nothing titled yet: false keeps the poll going.
            if (titled.empty()) return false;
            const auto match = std::find_if(titled.begin(), titled.end(),
                                            [&](const auto& window) { return window.second == title; });
            if (match == titled.end()) {
                // The window stays unset, so the result tests false although the poll ended, and
                // the title tells the caller what was there instead. After a timeout both are
                // empty.
                found.title = titled.front().second;
            } else {
                found.window = match->first;
                found.title = match->second;
            }
            return true;
        },
        tries, pauseMs);
    return found;
}

std::optional<WindowClassNames> X11Probe::WindowClass(Window window) {
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display, window, &hint) == 0) return std::nullopt;
    // A std::string must not be built from a null pointer, and the copies have to exist before the
    // two Xlib strings are freed below.
    WindowClassNames names{hint.res_name != nullptr ? hint.res_name : "",
                           hint.res_class != nullptr ? hint.res_class : ""};
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return names;
}

std::vector<unsigned long> X11Probe::Cardinals(Window window, const char* property) {
    // True asks only for an existing atom, so a lookup does not add the name to the server.
    const Atom atom = XInternAtom(display, property, True);
    if (atom == 0) return {};  // a name no client has used: no window has it
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Up to 4 MiB of the property.
    if (XGetWindowProperty(display, window, atom, 0, 1L << 20, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) != Success) {
        return {};
    }
    std::vector<unsigned long> values;
    // Success alone does not mean there are values: a missing property comes back with type None,
    // and one of another type with that type and no items. Only format 32 is delivered as an array
    // of longs.
    if (data != nullptr && type == XA_CARDINAL && format == 32) {
        // Xlib widens each 32-bit value into a long with its sign: keep the 32 bits.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) values.push_back(longs[i] & 0xffffffffUL);
    }
    if (data != nullptr) XFree(data);
    return values;
}

std::optional<std::pair<int, int>> X11Probe::Size(Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    return std::make_pair(attributes.width, attributes.height);
}

VisiblePart X11Probe::Visible(Window window) {
    const auto size = Size(window);
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!size || !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child))
        return {};
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    VisiblePart part;
    // A window at (-1, -1) has its first column and row off the screen, so left and top become 1.
    part.left = std::max(0, -rootX);
    part.top = std::max(0, -rootY);
    // The right edge is cut first, then the hidden left columns are taken off: a 1026 wide window
    // at -1 on a 1024 wide screen gives min(1026, 1025) - 1 = 1024. A window wholly off the screen
    // would give a negative width, hence the outer max.
    part.width = std::max(0, std::min(size->first, screenWidth - rootX) - part.left);
    part.height = std::max(0, std::min(size->second, screenHeight - rootY) - part.top);
    return part;
}

Capture X11Probe::Grab(Window window) {
    Capture capture;
    const VisiblePart part = Visible(window);
    if (part.width <= 0 || part.height <= 0) return capture;
    XImage* image = XGetImage(display, window, part.left, part.top, static_cast<unsigned>(part.width),
                              static_cast<unsigned>(part.height), AllPlanes, ZPixmap);
    if (image == nullptr) return capture;
    capture.width = part.width;
    capture.height = part.height;
    capture.left = part.left;
    capture.top = part.top;
    capture.pixels.reserve(static_cast<std::size_t>(capture.width) * capture.height);
    AppendPixels(*image, capture.pixels);
    XDestroyImage(image);
    return capture;
}

void X11Probe::SendKey(Window window, unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    // XTest events name no window and go to whichever has the focus, so the focus request must
    // precede them.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Waits until the server has processed the requests, not until the program has handled the
    // key.
    XSync(display, False);
}

bool X11Probe::Resize(Window window, int width, int height, int tries) {
    // At the screen's corner a window as large as the screen is whole on it,
    // which reading its pixels needs.
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
    // A window that is gone has no size and never matches, so the poll then runs through all its
    // tries: with the default 400, about ten seconds.
    return PollUntil([&] { return Size(window) == std::make_pair(width, height); }, tries, 25);
}
