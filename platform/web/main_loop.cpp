// The toolkit's main loop in the browser: the idle callback runs once per
// display refresh, so that every frame drawn is also shown (the toolkit's own
// idle timer draws several frames per refresh, and all but the last are never
// seen). Frames stop for good when the program ends. A page may also hold
// the frames after a number of them (its frameLimit), which keeps a known
// frame on the canvas for the tests. The page's buttons press the program's
// keys through the same keyboard callback as the keyboard.
//
// The refresh loop keeps the runtime alive, as the toolkit's timers do, so
// that it does not end as soon as a callback returns. exit() ends a runtime
// only when nothing keeps it alive, so the keyboard callback, the one from
// which the programs end, runs with the runtime let go: an exit() there runs
// the atexit handlers, flushes standard output and tells the page.
#include <GL/glut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "real_gl.h"

namespace {

void (*idleCallback)() = nullptr;
KeyboardCallback keyboardCallback = nullptr;
bool refreshLoopRunning = false;
bool programEnded = false;
bool runtimeHeld = false;
int framesDrawn = 0;

// clang-format off
EM_JS(int, PageFrameLimit, (), { return Module['frameLimit'] | 0; });
EM_JS(bool, ToolkitRedrawsThisRefresh, (), { return GLUT.requestedAnimationFrame; });
EM_JS(void, KeepRuntimeAlive, (), { runtimeKeepalivePush(); });
EM_JS(void, LetRuntimeEnd, (), { runtimeKeepalivePop(); });
EM_JS(void, TellPageFramesDrawn, (int count), { if (Module['onFrameDrawn']) Module['onFrameDrawn'](count); });
// A key pressed on the page carries the pointer's position, as the toolkit's keys do.
EM_JS(void, OfferKeysToPage, (), {
    Module['pressKey'] = function(key) { _PressKeyFromPage(key, Browser.mouseX | 0, Browser.mouseY | 0); };
});
// clang-format on

bool FrameLimitReached() {
    const int limit = PageFrameLimit();
    return limit > 0 && framesDrawn >= limit;
}

// A page held at its frame limit keeps the loop waiting, so that raising
// the limit draws on. The toolkit's main loop draws the first frame itself,
// in the first refresh, which then gets no other.
EM_BOOL DrawOnRefresh(double, void*) {
    refreshLoopRunning = idleCallback != nullptr && !programEnded;
    if (refreshLoopRunning && !FrameLimitReached() && !ToolkitRedrawsThisRefresh()) idleCallback();
    return refreshLoopRunning ? EM_TRUE : EM_FALSE;
}

void EndFrames() { programEnded = true; }

void HoldRuntimeUntilExit() {
    if (runtimeHeld) return;
    runtimeHeld = true;
    KeepRuntimeAlive();
    std::atexit(EndFrames);
}

// The program's keyboard callback, run with the runtime let go so that an
// exit() in it ends the runtime; held again when the program goes on.
void KeyboardThatMayEnd(unsigned char key, int x, int y) {
    if (runtimeHeld) LetRuntimeEnd();
    keyboardCallback(key, x, y);
    if (runtimeHeld) KeepRuntimeAlive();
}

}  // namespace

extern "C" {

void glutIdleFunc(void (*callback)()) {
    idleCallback = callback;
    if (callback == nullptr || refreshLoopRunning || programEnded) return;
    HoldRuntimeUntilExit();
    refreshLoopRunning = true;
    emscripten_request_animation_frame_loop(DrawOnRefresh, nullptr);
}

void glutKeyboardFunc(KeyboardCallback callback) {
    keyboardCallback = callback;
    ToolkitKeyboardFunc(callback ? KeyboardThatMayEnd : nullptr);
    OfferKeysToPage();
}

EMSCRIPTEN_KEEPALIVE void PressKeyFromPage(int key, int x, int y) {
    if (keyboardCallback != nullptr && !programEnded) KeyboardThatMayEnd(static_cast<unsigned char>(key), x, y);
}

void glutSwapBuffers() {
    ToolkitSwapBuffers();
    TellPageFramesDrawn(++framesDrawn);
}

}  // extern "C"
