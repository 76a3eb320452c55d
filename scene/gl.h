// The GL, GLU and GLUT headers, from wherever the platform keeps them.
#pragma once

#if defined(__APPLE__)
#include <GLUT/glut.h>
#include <OpenGL/gl.h>
#include <OpenGL/glu.h>
#else
// GLUT's header comes first, in a block of its own so that include sorting
// keeps it there: on Windows it brings in what GL's header needs.
#include <GL/glut.h>

#include <GL/gl.h>
#include <GL/glu.h>
#endif
