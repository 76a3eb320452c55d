// quorvel-trace: the viewer's window and frame with trace output and the keys
// Escape (end the program), m (bob), t (spin) and z (axis swing).
#include "program.h"

#include <cstdio>
#include <cstdlib>

#include "piece.h"
#include "platform.h"
#include "shell.h"
#include "trace_output.h"

namespace {

// It has no desktop entry: its application ID is its instance name.
constexpr WindowClass kWindowClass = {"quorvel-trace", "Quorvel-trace", "quorvel-trace"};

}  // namespace

void Init(int argc, char** argv) {
    PrepareStandardOutput();
    BufferTraceOutput();
    OpenWindow(&argc, argv, kWindowClass);
    SetRenderState();
    BuildScene();
    SelectRevolving();
    CompileSceneList();
    RunMainLoop(Keyboard);
}

void Keyboard(unsigned char key, int, int) {
    switch (key) {
        case 27: std::exit(0);
        case 'm': view.bobbing = !view.bobbing; break;
        case 't': view.cameraRotation = !view.cameraRotation; break;
        case 'z': view.axisSwing = !view.axisSwing; break;
        default: break;
    }
}
