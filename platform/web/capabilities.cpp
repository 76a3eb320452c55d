// The render state the programs set that is not a WebGL call of the same
// name. glEnable passes the capabilities WebGL has (depth test, blending)
// on to it. The rest changes nothing in the pictures, so it is
// taken and left: point smoothing and the point size (the programs draw no
// points), and the polygon mode (WebGL fills polygons, which is the only
// mode the programs ask for).
#include <GL/gl.h>

#include "own_gl.h"

namespace {

bool WebGLHas(GLenum capability) { return capability == GL_DEPTH_TEST || capability == GL_BLEND; }

}  // namespace

extern "C" {

void glEnable(GLenum capability) {
    if (WebGLHas(capability)) EnableInWebGL(capability);
}

void glPointSize(GLfloat) {}

void glPolygonMode(GLenum, GLenum) {}

}  // extern "C"
