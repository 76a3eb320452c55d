// The limit for the frame rate: the programs' own window and render state,
// with a frame that only clears and swaps.
#include "gl.h"
#include "shell.h"

namespace {

void Frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

}  // namespace

int main(int argc, char** argv) {
    OpenWindow(&argc, argv, {"quorvel-clear-swap", "Quorvel-clear-swap", nullptr});
    SetRenderState();
    glutDisplayFunc(Frame);
    glutIdleFunc(Frame);
    glutMainLoop();
    return 0;
}
