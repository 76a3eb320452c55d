// The benchmarks' GL, GLU and GLUT: the unit tests' fake with its recording
// off before main, so that each call does next to nothing and a benchmark
// measures the program's own work.
#include "gl_fake.h"

namespace {

[[maybe_unused]] const bool silenced = [] {
    glfake::SetRecording(false);
    return true;
}();

}  // namespace
