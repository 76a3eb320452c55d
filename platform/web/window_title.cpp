// The window in the browser: the page's title is the window's title, as a
// desktop shows it on the window's frame; the page resizes the window when
// the canvas changes size on the screen, which the toolkit passes on to the
// program's reshape callback; and the window keeps its last picture when the
// program ends, as a desktop's does until it closes.
#include <GL/glut.h>
#include <emscripten.h>

#include <cstdlib>

#include "real_gl.h"

namespace {

// clang-format off
EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, OfferResizeToPage, (), {
    Module['resizeWindow'] = function(width, height) { Browser.setCanvasSize(width, height); };
});
// The toolkit shrinks the canvas to one pixel when the runtime ends, which
// clears it; it is handed a canvas of its own for that.
EM_JS(void, KeepPicture, (), { Module['canvas'] = document.createElement('canvas'); });
// clang-format on

}  // namespace

extern "C" int glutCreateWindow(const char* title) {
    SetPageTitle(title);
    OfferResizeToPage();
    std::atexit(KeepPicture);
    return ToolkitCreateWindow(title);
}
