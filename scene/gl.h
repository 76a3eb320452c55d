// The GL, GLU and GLUT headers, from wherever the platform keeps them.
#pragma once

#if defined(__APPLE__)
#include <GLUT/glut.h>
#include <OpenGL/gl.h>
#include <OpenGL/glu.h>
#else
// GLUT's header comes first: on Windows it brings in what GL's header needs.
#include <GL/glut.h>

#include <GL/gl.h>
#include <GL/glu.h>
#endif
