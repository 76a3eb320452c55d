// What the native tests put in place of the browser for the GL layer
// (javascript.cpp, printf.cpp): the C library's sine and cosine, a record of
// the draws and enables handed to WebGL, and a capture of the printf's
// output.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

namespace browser {

struct Draw {
    std::vector<GLfloat> vertices;  // kFloatsPerVertex floats a vertex
    std::vector<GLfloat> transform;  // 16, column-major
};

const std::vector<Draw>& Draws();
const std::vector<GLenum>& Enabled();
const std::string& Output();

// Makes each write of more than bytesLeft bytes in all fail, as a closed
// standard output does; -1 lets every write succeed.
void FailOutputAfter(long bytesLeft);

// Forgets the draws, enables and output, and lets every write succeed.
void Forget();

}  // namespace browser
