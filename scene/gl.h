// The GL, GLU and GLUT headers, from GL/, where every platform the build
// knows has them.
#pragma once

// GLUT's header comes first, in a block of its own so that include sorting
// keeps it there: on Windows it brings in what GL's header needs.
#include <GL/glut.h>

#include <GL/gl.h>
#include <GL/glu.h>
