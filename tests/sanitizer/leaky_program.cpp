// A tiny GLUT program that loses two heap blocks in its display callback,
// with the toolkit's and Mesa's frames below on the stack as in a real frame,
// then ends like the programs do, through exit(0) from a callback. The leak
// test expects LeakSanitizer to report both blocks, and nothing else, with
// the project's suppressions in force.
#include "gl.h"
#include "tiny_window.h"

#include <cstdlib>
#include <cstring>

namespace {

int* volatile kept = nullptr;
char* volatile copied = nullptr;

__attribute__((noinline)) void LoseAnArray() {
    kept = new int[64]();
    kept = nullptr;
}

__attribute__((noinline)) void LoseACopy() {
    copied = strdup("a copy nobody frees");
    copied = nullptr;
}

void Display() {
    glClear(GL_COLOR_BUFFER_BIT);
    LoseAnArray();
    LoseACopy();
    glutSwapBuffers();
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) { return RunInTinyWindow(argc, argv, "leaky", Display); }
