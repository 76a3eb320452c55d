// The browser's own GL and GLUT entry points that the web platform puts its
// display lists, main loop and window title in front of. Each is imported
// from the toolkit's JavaScript under its usual name but called here by
// another, so that the web folder can define the usual name itself.
#pragma once

#include <GL/gl.h>

using KeyboardCallback = void (*)(unsigned char key, int x, int y);

#define QUORVEL_IMPORTED(name) __attribute__((import_module("env"), import_name(name)))

extern "C" {
QUORVEL_IMPORTED("glBegin") void EmulatedBegin(GLenum mode);
QUORVEL_IMPORTED("glEnd") void EmulatedEnd();
QUORVEL_IMPORTED("glColor3f") void EmulatedColor3f(GLfloat red, GLfloat green, GLfloat blue);
QUORVEL_IMPORTED("glVertex3f") void EmulatedVertex3f(GLfloat x, GLfloat y, GLfloat z);
QUORVEL_IMPORTED("glutCreateWindow") int ToolkitCreateWindow(const char* title);
QUORVEL_IMPORTED("glutSwapBuffers") void ToolkitSwapBuffers();
QUORVEL_IMPORTED("glutKeyboardFunc") void ToolkitKeyboardFunc(KeyboardCallback callback);
}

#undef QUORVEL_IMPORTED
