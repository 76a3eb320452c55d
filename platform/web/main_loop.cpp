// The main loop in the browser: the window's first frame comes from the
// display callback in the first display refresh after glutMainLoop, as a
// desktop draws a window when it is first shown; from then on the idle
// callback runs once per display refresh, so that every frame drawn is also
// shown. Frames stop for good when the program ends. A page may also hold
// the frames after a number of them (its frameLimit), which keeps a known
// frame on the canvas for the tests.
//
// Keys: a key pressed on the page goes to the keyboard callback as the
// character it types (a letter as typed, with or without Shift), or as
// Escape (27), Enter (13), Backspace (8), Tab (9) or Delete (127) (the page
// itself keeps Tab, and Enter and space on a button, for its buttons); a key
// with Ctrl, Alt or Meta, or one of no such character (arrows, function
// keys, Shift alone), goes nowhere, as GLUT passes those to callbacks that
// the programs do not set. The callback gets the pointer's last position on
// the canvas, in the window's pixels. The page's buttons press the
// program's keys through the same callback.
//
// The refresh loop keeps the runtime alive, so that it does not end as soon
// as a callback returns. exit() ends a runtime only when nothing keeps it
// alive, so the keyboard callback, the one from which the programs end,
// runs with the runtime let go: an exit() there runs the atexit handlers,
// flushes standard output and tells the page. It then throws out of the
// callback to unwind the program, which is its end, not an error: the key's
// handler stops it there (WebKit would report it from a page opened from
// disk as a "Script error." that the page cannot tell from any other).
#include <GL/glut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "own_glut.h"

// In runtime.js, which can name the parts of the runtime it needs.
extern "C" void KeepRuntimeAlive();
extern "C" void LetRuntimeEnd();

namespace {

using KeyboardCallback = void (*)(unsigned char key, int x, int y);

void (*displayCallback)() = nullptr;
void (*idleCallback)() = nullptr;
KeyboardCallback keyboardCallback = nullptr;
bool displayPending = false;
bool refreshLoopRunning = false;
bool programEnded = false;
bool runtimeHeld = false;
int framesDrawn = 0;

// clang-format off
EM_JS(int, PageFrameLimit, (), { return Module['frameLimit'] | 0; });
EM_JS(void, TellPageFramesDrawn, (int count), { if (Module['onFrameDrawn']) Module['onFrameDrawn'](count); });
// main() ends here without ending the runtime, as the frames go on.
EM_JS(void, LeaveMain, (), { throw 'unwind'; });
EM_JS(void, ListenForKeys, (), {
    var canvas = Module['canvas'];
    var special = { Escape: 27, Enter: 13, Backspace: 8, Tab: 9, Delete: 127 };
    var x = 0, y = 0;
    window.addEventListener('mousemove', function(event) {
        var box = canvas.getBoundingClientRect();
        x = (event.clientX - box.left) * canvas.width / box.width | 0;
        y = (event.clientY - box.top) * canvas.height / box.height | 0;
    }, true);
    function Press(key) {
        try {
            _PressKeyFromPage(key, x, y);
        } catch (error) {
            if (error.name != 'ExitStatus') throw error;
        }
    }
    window.addEventListener('keydown', function(event) {
        var key = event.key.length == 1 ? event.key.charCodeAt(0) : special[event.key];
        if (event.ctrlKey || event.altKey || event.metaKey || !(key < 256)) return;
        event.preventDefault();
        Press(key);
    }, true);
    Module['pressKey'] = Press;
});
// clang-format on

bool FrameLimitReached() {
    const int limit = PageFrameLimit();
    return limit > 0 && framesDrawn >= limit;
}

// A page held at its frame limit keeps the loop waiting, so that raising
// the limit draws on.
EM_BOOL DrawOnRefresh(double, void*) {
    if (programEnded) {
        refreshLoopRunning = false;
        return EM_FALSE;
    }
    if (displayPending) {
        displayPending = false;
        displayCallback();
    } else if (idleCallback != nullptr && !FrameLimitReached()) {
        idleCallback();
    }
    refreshLoopRunning = idleCallback != nullptr && !programEnded;
    return refreshLoopRunning ? EM_TRUE : EM_FALSE;
}

void EndFrames() { programEnded = true; }

void HoldRuntimeUntilExit() {
    if (runtimeHeld) return;
    runtimeHeld = true;
    KeepRuntimeAlive();
    std::atexit(EndFrames);
}

void RunRefreshLoop() {
    if (refreshLoopRunning || programEnded) return;
    HoldRuntimeUntilExit();
    refreshLoopRunning = true;
    emscripten_request_animation_frame_loop(DrawOnRefresh, nullptr);
}

}  // namespace

extern "C" {

void glutDisplayFunc(void (*callback)()) { displayCallback = callback; }

void glutIdleFunc(void (*callback)()) {
    idleCallback = callback;
    if (callback != nullptr) RunRefreshLoop();
}

void glutKeyboardFunc(KeyboardCallback callback) {
    static bool listening = false;
    if (!listening) ListenForKeys();
    listening = true;
    keyboardCallback = callback;
}

void glutMainLoop() {
    ReshapeToWindow();
    displayPending = displayCallback != nullptr;
    if (displayPending) RunRefreshLoop();
    LeaveMain();
}

// The program's keyboard callback, run with the runtime let go so that an
// exit() in it ends the runtime; held again when the program goes on.
EMSCRIPTEN_KEEPALIVE void PressKeyFromPage(int key, int x, int y) {
    if (keyboardCallback == nullptr || programEnded) return;
    if (runtimeHeld) LetRuntimeEnd();
    keyboardCallback(static_cast<unsigned char>(key), x, y);
    if (runtimeHeld) KeepRuntimeAlive();
}

void glutSwapBuffers() { TellPageFramesDrawn(++framesDrawn); }

}  // extern "C"
