// A window's picture as xwd takes it (`xwd -id`): the tool users run for
// pictures of an X window, which also reads a rootless server's windows.
#pragma once

#include <string>

#include "x11_probe.h"

// Runs xwd on the window of the display named by DISPLAY and reads its file:
// ZPixmap images of 24 or 32 bits per pixel, in either byte order. Throws
// with xwd's messages when it fails or writes anything else, and when its
// picture is not the part of the window on the screen that the probe finds.
Capture GrabWithXwd(X11Probe& probe, Window window);

// Reads an XWD file's image as a capture; throws where it is not one.
Capture ReadXwd(const std::string& bytes);
