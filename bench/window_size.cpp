// Preloaded into a program (LD_PRELOAD), beside the frame counter or the
// browser tests' frame grabber: opens the program's window at another size
// than the one it asks the toolkit for, as a window resized from outside
// before its first frame, so that its frames can be read at that size. The
// program's own calls stay as they are; the toolkit reports the size to its
// reshape callback as for any window.
//   QUORVEL_WINDOW_SIZE  WIDTHxHEIGHT, for example 1170x878
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" void glutInitWindowSize(int width, int height) {
    static const auto real = reinterpret_cast<void (*)(int, int)>(dlsym(RTLD_NEXT, "glutInitWindowSize"));
    const char* size = std::getenv("QUORVEL_WINDOW_SIZE");
    int wantedWidth = 0, wantedHeight = 0;
    if (size != nullptr) {
        if (std::sscanf(size, "%dx%d", &wantedWidth, &wantedHeight) != 2 || wantedWidth < 1 || wantedHeight < 1) {
            std::fprintf(stderr, "QUORVEL_WINDOW_SIZE=%s is not WIDTHxHEIGHT\n", size);
            std::_Exit(3);
        }
        width = wantedWidth;
        height = wantedHeight;
    }
    real(width, height);
}
