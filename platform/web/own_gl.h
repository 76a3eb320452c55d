// What the files of the browser's own GL layer hand each other. The layer
// takes the GL and GLU calls the programs make and draws them with WebGL:
// matrices.cpp and projection.cpp keep the matrices, immediate.cpp gathers
// the vertices of a glBegin/glEnd block, display_lists.cpp records and
// replays lists, webgl_draw.cpp hands a block's triangles to WebGL and
// capabilities.cpp takes the state that WebGL has, or has no use for.
#pragma once

#include <GL/gl.h>

// The projection times the modelview matrix, column-major, as the desktop's
// GL works it out for its vertex transform.
const GLfloat* ModelViewProjection();

// The browser's own sine and cosine in double precision (JavaScript's, which
// takes them as the C library does), so that the pages carry no second copy.
extern "C" double BrowserSine(double radians);
extern "C" double BrowserCosine(double radians);

// The immediate-mode calls themselves, which display lists replay.
void BeginPrimitive(GLenum mode);
void SetColour(GLfloat red, GLfloat green, GLfloat blue);
void AddVertex(GLfloat x, GLfloat y, GLfloat z);
void EndPrimitive();

// Draws count vertices of GL_TRIANGLES, each six floats: x y z and red
// green blue, transformed by the given column-major matrix.
constexpr int kFloatsPerVertex = 6;
void DrawTriangles(const GLfloat* vertices, int count, const GLfloat* transform);
