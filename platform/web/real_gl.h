// The browser's own GL and GLUT entry points that the web platform puts its
// own GL layer, main loop and window title in front of. Each is imported
// from the toolkit's JavaScript under its usual name but called here by
// another, so that the web folder can define the usual name itself. The GL
// calls the programs make that WebGL has under the same name and with the
// same meaning (glClear, glClearColor, glViewport, glBlendFunc, glFlush and
// the probe's glReadPixels) go to the toolkit's WebGL functions directly.
#pragma once

#include <GL/gl.h>

using KeyboardCallback = void (*)(unsigned char key, int x, int y);

#define QUORVEL_IMPORTED(name) __attribute__((import_module("env"), import_name(name)))

extern "C" {
QUORVEL_IMPORTED("glEnable") void WebGLEnable(GLenum capability);
QUORVEL_IMPORTED("glutCreateWindow") int ToolkitCreateWindow(const char* title);
QUORVEL_IMPORTED("glutSwapBuffers") void ToolkitSwapBuffers();
QUORVEL_IMPORTED("glutKeyboardFunc") void ToolkitKeyboardFunc(KeyboardCallback callback);
}

#undef QUORVEL_IMPORTED
