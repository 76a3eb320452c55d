// The window and main loop of the tiny fault programs that the soundness
// tests run: a 64 by 64 window of the programs' kind whose one frame is the
// given display callback.
#pragma once

#include "gl.h"

inline int RunInTinyWindow(int argc, char** argv, const char* title, void (*display)()) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow(title);
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
