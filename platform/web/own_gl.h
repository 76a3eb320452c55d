// What the files of the browser's own GL layer hand each other. The layer
// takes the GL and GLU calls the programs make and draws them with WebGL:
// matrices.cpp and projection.cpp keep the matrices, immediate.cpp gathers
// the vertices of a glBegin/glEnd block, display_lists.cpp records and
// replays lists and capabilities.cpp takes the state that WebGL has, or has
// no use for. javascript.cpp holds what the layer takes from the page's
// JavaScript, the WebGL draw among it; the native unit tests link their own
// definitions of it instead.
#pragma once

#include <GL/gl.h>

// The projection times the modelview matrix, column-major, as the desktop's
// GL works it out for its vertex transform.
const GLfloat* ModelViewProjection();

// The top of the stack that mode names (GL_MODELVIEW or GL_PROJECTION),
// column-major, as glGetFloatv gives it on the desktop. The pages never ask;
// the native unit tests compare it with the desktop's.
const GLfloat* MatrixStackTop(GLenum mode);

// The browser's own sine and cosine in double precision (JavaScript's), so
// that the pages carry no second copy: GLU takes the C library's sin and cos.
extern "C" double BrowserSine(double radians);
extern "C" double BrowserCosine(double radians);
// The sine and cosine in single precision, which Mesa's glRotatef takes from
// the C library's sinf and cosf: in the browser, the double-precision ones
// rounded to single precision, which is sometimes one unit in the last place
// away from the C library's (platform/web/README.md#what-differs).
GLfloat SingleSine(GLfloat radians);
GLfloat SingleCosine(GLfloat radians);

// The immediate-mode calls themselves, which display lists replay.
void BeginPrimitive(GLenum mode);
void SetColour(GLfloat red, GLfloat green, GLfloat blue);
void AddVertex(GLfloat x, GLfloat y, GLfloat z);
void EndPrimitive();

// Draws count vertices of GL_TRIANGLES with WebGL, each six floats: x y z
// and red green blue, transformed by the given column-major matrix.
constexpr int kFloatsPerVertex = 6;
void DrawTriangles(const GLfloat* vertices, int count, const GLfloat* transform);

// Turns on a capability of WebGL's.
void EnableInWebGL(GLenum capability);
