// Immediate mode: the vertices of a glBegin/glEnd block, each with the
// colour current when it was given, are gathered and drawn at glEnd in one
// WebGL draw. Quads go as pairs of triangles cut along the diagonal from
// corner 1 to corner 3 (0 1 3, 1 2 3), as Mesa cuts them on the desktop: a
// quad whose corners are not in one plane (the tracing build twists its
// pieces) looks different for each cut. GL_TRIANGLES goes as it is; the
// programs draw no other kind of primitive, and a block of another kind
// draws nothing.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "own_gl.h"

namespace {

constexpr int kQuadCut[6] = {0, 1, 3, 1, 2, 3};

GLfloat colour[3] = {1.0f, 1.0f, 1.0f};
GLenum primitive = GL_TRIANGLES;
bool drawing = false;
std::vector<GLfloat> triangles;  // kFloatsPerVertex floats a vertex
GLfloat quad[4][kFloatsPerVertex];
int quadCorners = 0;

void Append(const GLfloat* vertex) { triangles.insert(triangles.end(), vertex, vertex + kFloatsPerVertex); }

}  // namespace

void BeginPrimitive(GLenum mode) {
    primitive = mode;
    drawing = mode == GL_TRIANGLES || mode == GL_QUADS;
    quadCorners = 0;
    triangles.clear();
}

void SetColour(GLfloat red, GLfloat green, GLfloat blue) {
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
}

void AddVertex(GLfloat x, GLfloat y, GLfloat z) {
    if (!drawing) return;
    const GLfloat vertex[kFloatsPerVertex] = {x, y, z, colour[0], colour[1], colour[2]};
    if (primitive == GL_TRIANGLES) return Append(vertex);
    std::copy(vertex, vertex + kFloatsPerVertex, quad[quadCorners++]);
    if (quadCorners < 4) return;
    quadCorners = 0;
    for (const int corner : kQuadCut) Append(quad[corner]);
}

// A triangle or quad left unfinished at glEnd is not drawn, as in GL.
void EndPrimitive() {
    const int count = static_cast<int>(triangles.size()) / kFloatsPerVertex / 3 * 3;
    if (drawing && count > 0) DrawTriangles(triangles.data(), count, ModelViewProjection());
    drawing = false;
}
