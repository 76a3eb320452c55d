// X11: the window's own icon (_NET_WM_ICON), which docks and window
// managers show where they do not look the program up in a desktop entry.
#pragma once

#include <X11/Xlib.h>

// Sets the icon of the window to the package's 48 and 64 pixel icons, whose
// pixels the build has compiled in.
void SetWindowIcon(Display* display, Window window);
