// The viewer: start-up, banner and the keys Escape (end the program),
// r (revolving) and t (spin).
#include "program.h"

#include <cstdio>
#include <cstdlib>

#include "piece.h"
#include "platform.h"
#include "settings.h"
#include "shell.h"

namespace {

// The desktop entry's StartupWMClass names the same class, and its file
// name is the application ID.
constexpr WindowClass kWindowClass = {"quorvel", "Quorvel", kApplicationId};

}  // namespace

bool modelRotation = true;

void Init(int argc, char** argv) {
    PrepareStandardOutput();
    OpenWindow(&argc, argv, kWindowClass);
    SetRenderState();
    PrintBanner();
    BuildScene();
    SelectRevolving();
    CompileSceneList();
    RunMainLoop(Keyboard);
}

void Keyboard(unsigned char key, int, int) {
    switch (key) {
        case 27: std::exit(0);
        case 'r': modelRotation = !modelRotation; break;
        case 't': view.cameraRotation = !view.cameraRotation; break;
        default: break;
    }
}

void PrintBanner() {
    static const char* const kLines[] = {
        "\n",
        "Title: Vexal\n",
        "\n",
        "Keyboard: \n",
        "  \n",
        "  t: Toggle: Camera Rotation\n",
        "  r: Toggle: Model Rotation\n",
        "  \n",
        "2007/07/01 Zenk.| Driftwell \n",
    };
    for (const char* line : kLines) std::printf("%s", line);
    std::printf("%s\n", kAuthorAddress);
    // Shown at once even when standard output is a pipe or a file.
    std::fflush(stdout);
}
