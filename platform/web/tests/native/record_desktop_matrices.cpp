// Records what the desktop's GL gives for the matrix cases of
// matrix_cases.cpp: both stacks' tops after each case, read back with
// glGetFloatv, written to standard output as the table desktop_matrices.inc
// that the browser layer's native tests compare with. Run it on Mesa's
// software renderer in an Xvfb of its own, from the top of the work tree:
//   build/debug/bin/quorvel-display xvfb -- build/debug/bin/quorvel-record-desktop-matrices
//       > platform/web/tests/native/desktop_matrices.inc
// The debug tree's test weblayer.desktop_matrices_current checks that the
// committed table is what this machine's GL gives.
#include <GL/gl.h>
#include <GL/glut.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "matrix_cases.h"

namespace {

void PrintBits(const char* label, GLenum which) {
    GLfloat matrix[16];
    glGetFloatv(which, matrix);
    std::printf("     {");
    for (int i = 0; i < 16; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &matrix[i], sizeof bits);
        std::printf("%s0x%08x", i == 0 ? "" : i % 4 == 0 ? ",  " : ", ", static_cast<unsigned>(bits));
    }
    std::printf("}%s  // %s\n", which == GL_MODELVIEW_MATRIX ? "," : "", label);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("desktop matrices");
    std::printf("// Written by record_desktop_matrices.cpp on GL %s.\n",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    for (int i = 0; i < matrixcases::kCaseCount; ++i) {
        const matrixcases::Case& c = matrixcases::kCases[i];
        matrixcases::StartAfresh();
        c.calls();
        std::printf("    {\"%s\",\n", c.name);
        PrintBits("modelview", GL_MODELVIEW_MATRIX);
        PrintBits("projection", GL_PROJECTION_MATRIX);
        std::printf("    },\n");
    }
    return 0;
}
