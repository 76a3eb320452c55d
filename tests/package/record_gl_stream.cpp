// Runs a program's start-up, a fixed series of frames and key presses against
// the recording fake of GL, GLU and GLUT, and writes every recorded call to a
// file, one per line, with float and double arguments as bit patterns. Built
// into every Linux build tree that has tests, once per program, so that the
// records of two builds with different compiler flags, or for different
// machines, can be compared.
//   quorvel-record-viewer LOG_FILE   (the program's console output goes to standard output)
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "gl_fake.h"
#include "program.h"
#include "shell.h"

namespace {

constexpr int kFrames = 240;

struct KeyPress {
    int frame;  // pressed before this frame is drawn
    unsigned char key;
};

// Every switch of either program flipped in turn, one of them back again;
// a key the program does not take changes nothing.
constexpr KeyPress kPresses[] = {{100, 'r'}, {120, 't'}, {140, 'm'}, {160, 'z'}, {200, 't'}, {220, 'r'}};

const char* CallbackName(void (*callback)()) {
    if (callback == glfake::AsCallback(&Display)) return "Display";
    if (callback == glfake::AsCallback(&Reshape)) return "Reshape";
    if (callback == glfake::AsCallback(&Keyboard)) return "Keyboard";
    return "other";
}

void WriteCall(std::FILE* file, const glfake::Call& call) {
    std::fputs(call.name, file);
    // glutInit's further integers are addresses, which differ from run to run.
    const int ints = std::strcmp(call.name, "glutInit") == 0 ? 1 : call.intCount;
    for (int i = 0; i < ints; ++i) std::fprintf(file, " %" PRId64, call.ints[i]);
    for (int i = 0; i < call.floatCount; ++i) std::fprintf(file, " f%08" PRIx32, call.floats[i]);
    for (int i = 0; i < call.doubleCount; ++i) std::fprintf(file, " d%016" PRIx64, call.doubles[i]);
    if (!call.text.empty()) std::fprintf(file, " \"%s\"", call.text.c_str());
    if (call.callback != nullptr) std::fprintf(file, " %s", CallbackName(call.callback));
    std::fputc('\n', file);
}

// Writes out what has been recorded so far and starts a fresh record.
void WriteAndClear(std::FILE* file) {
    for (const glfake::Call& call : glfake::Log()) WriteCall(file, call);
    glfake::ClearLog();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LOG_FILE\n", argv[0]);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }

    char programName[] = "quorvel";
    char* programArguments[] = {programName, nullptr};
    Init(1, programArguments);  // returns, as the fake's main loop does
    Reshape(800, 600);          // the window's first size, as the toolkit reports it
    WriteAndClear(file);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (const KeyPress& press : kPresses) {
            if (press.frame == frame) Keyboard(press.key, 0, 0);
        }
        Display();
        WriteAndClear(file);
    }
    std::fflush(stdout);
    return std::fclose(file) == 0 ? 0 : 1;
}
