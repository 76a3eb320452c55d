// The matrix calls that the browser's GL layer is compared on with the
// desktop's GL: each case a sequence of GL and GLU calls from a fresh state,
// after which both stacks' tops are read. The same cases run against Mesa
// (record_desktop_matrices.cpp, which writes desktop_matrices.inc) and
// against the layer (layer_test.cpp).
#pragma once

#include <GL/gl.h>

#include <cstdint>

namespace matrixcases {

struct Case {
    const char* name;
    void (*calls)();
    // The projection is no longer a turn and a move (a gluPerspective or
    // glMultMatrixd was made on it), so that Mesa multiplies the two
    // matrices for its vertex transform with all sixteen terms.
    bool generalProjection;
};

// What the desktop's GL gave after a case: the bits of each float of the
// modelview and projection stacks' tops, column-major.
struct Recorded {
    const char* name;
    std::uint32_t modelView[16];
    std::uint32_t projection[16];
};

extern const Case kCases[];
extern const int kCaseCount;

// Brings both stacks back to one identity matrix each, the modelview
// current, as a fresh context has them.
void StartAfresh();

}  // namespace matrixcases
