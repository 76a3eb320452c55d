// The render state the programs set that is not a WebGL call of the same
// name. glEnable passes the capabilities WebGL has (depth test, blending)
// on to it. The rest changes nothing in the pictures, so it is
// taken and left: point smoothing and the point size (the programs draw no
// points), and the polygon mode (WebGL fills polygons, which is the only
// mode the programs ask for).
#include <GL/gl.h>

namespace {

bool WebGLHas(GLenum capability) { return capability == GL_DEPTH_TEST || capability == GL_BLEND; }

}  // namespace

// WebGL's own enable, imported from the toolkit's JavaScript under its GL
// name but called here by another, so that this file can define glEnable.
extern "C" __attribute__((import_module("env"), import_name("glEnable"))) void WebGLEnable(GLenum capability);

extern "C" {

void glEnable(GLenum capability) {
    if (WebGLHas(capability)) WebGLEnable(capability);
}

void glPointSize(GLfloat) {}

void glPolygonMode(GLenum, GLenum) {}

}  // extern "C"
