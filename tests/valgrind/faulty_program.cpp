// A tiny GLUT program with three deliberate memory faults in its display
// callback, so that each one is reported with the toolkit's and Mesa's
// frames below it on the stack, just as a fault in a program's own frame
// code would be. The suppression test expects memcheck to report all three
// with the project's suppressions in force.
#include "gl.h"
#include "tiny_window.h"

#include <cstddef>
#include <cstdlib>

namespace {

volatile int sink = 0;

// A heap block the compiler cannot see into, so that it neither warns about
// the faults below nor removes them.
__attribute__((noinline)) int* Allocate(std::size_t ints) {
    int* block = static_cast<int*>(std::malloc(ints * sizeof(int)));
    __asm__ volatile("" : : "r"(block) : "memory");
    return block;
}

// Reads one int past the end of a heap block.
__attribute__((noinline)) void ReadPastTheEnd() {
    int* block = Allocate(4);
    for (int i = 0; i < 4; ++i) block[i] = i;
    sink = block[4];
    std::free(block);
}

// Takes a branch on a heap value that was never written.
__attribute__((noinline)) void BranchOnUninitialised() {
    int* block = Allocate(1);
    // The fault memcheck must report.
    if (*block > 0) sink = 1;  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
    std::free(block);
}

// Drops the only pointer to a heap block.
// NOLINTBEGIN(clang-analyzer-unix.Malloc): the leak memcheck must report
__attribute__((noinline)) void LoseABlock() {
    int* block = Allocate(64);
    block[0] = 1;
    sink = block[0];
    block = nullptr;
}
// NOLINTEND(clang-analyzer-unix.Malloc)

void Display() {
    ReadPastTheEnd();
    BranchOnUninitialised();
    LoseABlock();
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) { return RunInTinyWindow(argc, argv, "faulty", Display); }
