// Looks at a program's window from outside: finds it on the X display, reads
// its size and pixels, sends it keys and resizes it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The pixels of the part of a window on the screen, each packed as 0xRRGGBB,
// row by row from the top; that part starts at (left, top) of the window.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    int left = 0;
    int top = 0;
};

// The part of a window inside the screen, in the window's coordinates: the
// toolkit places a new window at (-1, -1), and the server reads pixels only
// from what is on the screen.
struct VisiblePart {
    int left = 0, top = 0, width = 0, height = 0;
};

struct Rgb {
    int red;
    int green;
    int blue;
};

Rgb Unpack(std::uint32_t pixel);

// The two names of X11's WM_CLASS property.
struct WindowClassNames {
    std::string instanceName;
    std::string className;
    bool operator==(const WindowClassNames& other) const {
        return instanceName == other.instanceName && className == other.className;
    }
};
void PrintTo(const WindowClassNames& names, std::ostream* out);

// What a wait for a program's window found: the window, if it has the title
// looked for, and the title of the window that was there.
struct FoundWindow {
    std::optional<Window> window;
    std::string title;
    explicit operator bool() const { return window.has_value(); }
    Window operator*() const { return *window; }
};

// One connection to the display named by DISPLAY. X protocol errors are
// recorded instead of ending the test process.
struct X11Probe {
    Display* display = nullptr;

    X11Probe();
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    // Polls up to `tries` times, `pauseMs` apart, for a mapped top-level window
    // with a title. A private server shows no other program's windows, so a
    // window titled otherwise than `title` ends the wait at once, unfound.
    FoundWindow WaitForWindow(const std::string& title, int tries, int pauseMs = 50);
    // The window's WM_CLASS, or nullopt where it has none.
    std::optional<WindowClassNames> WindowClass(Window window);
    // The values of a CARDINAL property of the window (such as _NET_WM_ICON),
    // empty where it has none.
    std::vector<unsigned long> Cardinals(Window window, const char* property);

    // Width and height of the window's drawing area, or nullopt once it is gone.
    std::optional<std::pair<int, int>> Size(Window window);
    // Empty once the window is gone.
    VisiblePart Visible(Window window);
    Capture Grab(Window window);

    // Gives the window the keyboard focus, then presses and releases the key
    // through the XTest extension, as a user at the keyboard would.
    void SendKey(Window window, unsigned long keysym);
    // Moves the window to the screen's top left corner with a new size and
    // polls until the server reports that size.
    bool Resize(Window window, int width, int height, int tries = 400);
};
