// The window in the browser: the page's title is the window's title, as a
// desktop shows it on the window's frame.
#include <GL/glut.h>
#include <emscripten.h>

#include "real_gl.h"

namespace {

// clang-format off
EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

}  // namespace

extern "C" int glutCreateWindow(const char* title) {
    SetPageTitle(title);
    return ToolkitCreateWindow(title);
}
