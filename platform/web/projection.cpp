// gluPerspective, as the desktop's GLU works it out: the matrix in double
// precision, handed to glMultMatrixd. A zero depth range, field of view or
// aspect ratio changes nothing.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "own_gl.h"

extern "C" void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear;
    const double sine = BrowserSine(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = BrowserCosine(radians) / sine;
    const GLdouble m[16] = {
        cotangent / aspect, 0, 0, 0,
        0, cotangent, 0, 0,
        0, 0, -(zFar + zNear) / deltaZ, -1,
        0, 0, -2 * zNear * zFar / deltaZ, 0,
    };
    glMultMatrixd(m);
}
