// The window in the browser: the page's canvas, with the WebGL context the
// page made for it (the page checks for WebGL by making it, with the
// attributes of the programs' display mode, so the display mode asked for
// here changes nothing). The page's title is the window's title, as a
// desktop shows it on the window's frame; the page resizes the window when
// the canvas changes size on the screen, which is passed on to the
// program's reshape callback as a desktop's resize is. The window keeps its
// last picture when the program ends, as a desktop's does until it closes.
#include <GL/glut.h>
#include <emscripten.h>

#include "own_glut.h"

// In runtime.js: makes the page's context the one that the GL calls draw
// with, if the page made one.
extern "C" bool UsePageContext();

namespace {

using ReshapeCallback = void (*)(int width, int height);

ReshapeCallback reshapeCallback = nullptr;

// clang-format off
EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });
// A size set anew, even the same, would clear the canvas's drawing buffer.
EM_JS(void, SetCanvasSize, (int width, int height), {
    var canvas = Module['canvas'];
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
});
EM_JS(int, CanvasWidth, (), { return Module['canvas'].width; });
EM_JS(int, CanvasHeight, (), { return Module['canvas'].height; });
EM_JS(void, OfferResizeToPage, (), {
    Module['resizeWindow'] = function(width, height) { _ResizeWindowFromPage(width, height); };
});
// clang-format on

}  // namespace

void ReshapeToWindow() {
    if (reshapeCallback != nullptr) reshapeCallback(CanvasWidth(), CanvasHeight());
}

extern "C" {

void glutInit(int*, char**) {}

void glutInitDisplayMode(unsigned int) {}

void glutInitWindowSize(int width, int height) { SetCanvasSize(width, height); }

int glutCreateWindow(const char* title) {
    SetPageTitle(title);
    if (!UsePageContext()) return 0;
    OfferResizeToPage();
    return 1;
}

void glutReshapeFunc(ReshapeCallback callback) { reshapeCallback = callback; }

EMSCRIPTEN_KEEPALIVE void ResizeWindowFromPage(int width, int height) {
    SetCanvasSize(width, height);
    ReshapeToWindow();
}

}  // extern "C"
