#include "browser_stand_in.h"

#include <cmath>
#include <cstddef>

#include "formatted_output.h"
#include "own_gl.h"

namespace browser {

namespace {

std::vector<Draw> draws;
std::vector<GLenum> enabled;
std::string output;
long outputLeft = -1;

}  // namespace

const std::vector<Draw>& Draws() { return draws; }
const std::vector<GLenum>& Enabled() { return enabled; }
const std::string& Output() { return output; }
void FailOutputAfter(long bytesLeft) { outputLeft = bytesLeft; }

void Forget() {
    draws.clear();
    enabled.clear();
    output.clear();
    outputLeft = -1;
}

}  // namespace browser

// The desktop's sines and cosines: GLU's in double precision, Mesa's
// glRotatef's in single (sinf, cosf). With them the layer's matrices are
// compared with Mesa's on its order of operations alone; where the browser's
// single-precision sine differs from the C library's is measured apart.
extern "C" double BrowserSine(double radians) { return std::sin(radians); }
extern "C" double BrowserCosine(double radians) { return std::cos(radians); }
GLfloat SingleSine(GLfloat radians) { return std::sin(radians); }
GLfloat SingleCosine(GLfloat radians) { return std::cos(radians); }

void DrawTriangles(const GLfloat* vertices, int count, const GLfloat* transform) {
    browser::draws.push_back({{vertices, vertices + static_cast<std::ptrdiff_t>(count) * kFloatsPerVertex}, {transform, transform + 16}});
}

void EnableInWebGL(GLenum capability) { browser::enabled.push_back(capability); }

bool WriteOutput(const char* text, std::size_t length) {
    if (browser::outputLeft >= 0 && static_cast<long>(length) > browser::outputLeft) return false;
    if (browser::outputLeft >= 0) browser::outputLeft -= static_cast<long>(length);
    browser::output.append(text, length);
    return true;
}
