// The expected texts, with the web addresses the build was configured with.
#include "expected_output.h"

#include "settings.h"

namespace {

// Builds the programs' expected title, banner and trace texts from literals and the configured
// addresses, with loops for the repeated trace lines.
std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

}  // namespace

std::string WindowTitle() { return std::string("Zenk.| Driftwell Blog: ") + kBlogAddress; }

std::string ExpectedBanner() {
    return std::string(
               "\nTitle: Vexal\n\nKeyboard: \n  \n  t: Toggle: Camera Rotation\n"
               "  r: Toggle: Model Rotation\n  \n2007/07/01 Zenk.| Driftwell \n") +
           kAuthorAddress + "\n";
}

std::string TraceStartup() {
    std::string text;
    // The type is the outer loop, so No.0 to No.7 of Type.0 come before those of Type.1: 16 lines.
    for (int type = 0; type < 2; ++type)
        for (int no = 0; no < 8; ++no)
            text += "No." + std::to_string(no) + " Type." + std::to_string(type) + " \n";
    return text;
}

std::string TraceBlock() {
    std::string text = "ModelCube\n";
    // Vertex lines per revolved piece, by type. With four pieces of each type that makes 1 + 4 *
    // (1 + 6) + 4 * (1 + 8) = 65 lines.
    const int vertexCount[2] = {6, 8};
    for (int type = 0; type < 2; ++type) {
        for (int no : {0, 1, 4, 5}) {
            text += "Revolve: Angle:2 No." + std::to_string(no) + " Type." + std::to_string(type) + " \n";
            text += Repeat("RevolveVertices\n", vertexCount[type]);
        }
    }
    return text;
}
