// The modelview and projection matrices and their stacks. The arithmetic is
// the desktop GL's, in the same single precision and the same order of
// operations, so that a vertex lands where it does on the desktop: a
// translation adds to the last column, a rotation is built from the single
// precision sine and cosine of the angle in radians rounded to single
// precision (Mesa's sinf and cosf), and each product is summed term by term
// from the first. Stacks are as deep as the desktop's (32); a push onto a
// full stack or a pop of the last matrix changes nothing, as GL refuses them.
#include <GL/gl.h>

#include <array>
#include <cmath>

#include "own_gl.h"

namespace {

using Matrix = std::array<GLfloat, 16>;  // column-major: element (row, column) is [column * 4 + row]

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int kStackDepth = 32;

struct Stack {
    std::array<Matrix, kStackDepth> matrices;
    int top = 0;
    Matrix& Top() { return matrices[static_cast<std::size_t>(top)]; }
};

Stack modelView{{kIdentity}};
Stack projection{{kIdentity}};
Stack* current = &modelView;
Matrix product = kIdentity;
bool productStale = false;

// a times b.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix p;
    for (int row = 0; row < 4; ++row) {
        const GLfloat a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
        for (int column = 0; column < 4; ++column) {
            const GLfloat* bColumn = &b[static_cast<std::size_t>(column) * 4];
            p[static_cast<std::size_t>(column) * 4 + static_cast<std::size_t>(row)] =
                a0 * bColumn[0] + a1 * bColumn[1] + a2 * bColumn[2] + a3 * bColumn[3];
        }
    }
    return p;
}

void MultiplyCurrent(const Matrix& m) {
    current->Top() = Multiply(current->Top(), m);
    productStale = true;
}

}  // namespace

const GLfloat* MatrixStackTop(GLenum mode) {
    return (mode == GL_PROJECTION ? projection : modelView).Top().data();
}

const GLfloat* ModelViewProjection() {
    if (productStale) product = Multiply(projection.Top(), modelView.Top());
    productStale = false;
    return product.data();
}

extern "C" {

void glMatrixMode(GLenum mode) {
    if (mode == GL_MODELVIEW) current = &modelView;
    if (mode == GL_PROJECTION) current = &projection;
}

void glLoadIdentity() {
    current->Top() = kIdentity;
    productStale = true;
}

void glPushMatrix() {
    if (current->top + 1 == kStackDepth) return;
    const Matrix top = current->Top();
    ++current->top;
    current->Top() = top;
}

void glPopMatrix() {
    if (current->top == 0) return;
    --current->top;
    productStale = true;
}

void glMultMatrixd(const GLdouble* m) {
    Matrix single;
    for (std::size_t i = 0; i < single.size(); ++i) single[i] = static_cast<GLfloat>(m[i]);
    MultiplyCurrent(single);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    Matrix& m = current->Top();
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
    productStale = true;
}

// A turn about one of the axes is built from the sine and cosine alone, as
// on the desktop; any other axis is normalised first, and one too short to
// name a direction turns nothing, as does an angle of 0.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    if (angle == 0.0f) return;
    const auto radians = static_cast<GLfloat>(angle * M_PI / 180.0);  // as Mesa hands it to sinf and cosf
    const GLfloat s = SingleSine(radians);
    const GLfloat c = SingleCosine(radians);
    Matrix m = kIdentity;
    auto at = [&m](int row, int column) -> GLfloat& {
        return m[static_cast<std::size_t>(column) * 4 + static_cast<std::size_t>(row)];
    };
    const bool onX = y == 0.0f && z == 0.0f && x != 0.0f;
    const bool onY = x == 0.0f && z == 0.0f && y != 0.0f;
    const bool onZ = x == 0.0f && y == 0.0f && z != 0.0f;
    if (onX || onY || onZ) {
        const int first = onX ? 1 : onY ? 2 : 0;  // the plane that turns: y z, z x or x y
        const int second = onX ? 2 : onY ? 0 : 1;
        const GLfloat sign = (x + y + z) < 0.0f ? -1.0f : 1.0f;
        at(first, first) = c;
        at(second, second) = c;
        at(first, second) = -sign * s;
        at(second, first) = sign * s;
    } else {
        const GLfloat length = std::sqrt(x * x + y * y + z * z);
        if (length <= 1.0e-4f) return;
        x /= length;
        y /= length;
        z /= length;
        const GLfloat xx = x * x, yy = y * y, zz = z * z;
        const GLfloat xy = x * y, yz = y * z, zx = z * x;
        const GLfloat xs = x * s, ys = y * s, zs = z * s;
        const GLfloat oneC = 1.0f - c;
        at(0, 0) = (oneC * xx) + c;
        at(0, 1) = (oneC * xy) - zs;
        at(0, 2) = (oneC * zx) + ys;
        at(1, 0) = (oneC * xy) + zs;
        at(1, 1) = (oneC * yy) + c;
        at(1, 2) = (oneC * yz) - xs;
        at(2, 0) = (oneC * zx) - ys;
        at(2, 1) = (oneC * yz) + xs;
        at(2, 2) = (oneC * zz) + c;
    }
    MultiplyCurrent(m);
}

}  // extern "C"
