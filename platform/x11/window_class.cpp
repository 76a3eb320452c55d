// X11: the class hint (WM_CLASS) and the icon of the toolkit's window, which
// the toolkit leaves unset. The window is the drawable of the current GL
// context, on the toolkit's own connection to the display.
#include <GL/glx.h>
#include <X11/Xutil.h>

#include "platform.h"
#include "window_icon.h"

void SetWindowClass(const char* instanceName, const char* className) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) return;
    // Xlib's hint holds writable pointers but only reads them.
    XClassHint hint{const_cast<char*>(instanceName), const_cast<char*>(className)};
    XSetClassHint(display, window, &hint);
    SetWindowIcon(display, window);
    XFlush(display);
}
