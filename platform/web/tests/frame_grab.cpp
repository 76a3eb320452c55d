// Preloaded into a desktop program by the browser tests (LD_PRELOAD): writes
// the frame finished by the Nth glutSwapBuffers as a binary PPM, top row
// first, and ends the program, so that a page's frame at the same count can
// be compared with it.
//   QUORVEL_GRAB_FRAME  the swap whose frame is written
//   QUORVEL_GRAB_FILE   the file it is written to
#include <dlfcn.h>
#include "gl.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long swaps = 0;

// The back buffer still holds the frame just drawn until the swap is made.
void WriteBackBuffer(const char* path) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::FILE* out = std::fopen(path, "wb");
    if (!out) std::_Exit(3);
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int row = height - 1; row >= 0; --row)
        std::fwrite(&pixels[static_cast<std::size_t>(row) * width * 3], 1,
                    static_cast<std::size_t>(width) * 3, out);
    std::fclose(out);
}

}  // namespace

extern "C" void glutSwapBuffers() {
    static const auto real = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    static const char* const frameText = std::getenv("QUORVEL_GRAB_FRAME");
    static const long frame = frameText ? std::strtol(frameText, nullptr, 10) : 0;
    if (++swaps == frame) {
        const char* path = std::getenv("QUORVEL_GRAB_FILE");
        WriteBackBuffer(path ? path : "frame.ppm");
        std::exit(0);
    }
    real();
}
