// Display lists for the browser, whose GL emulation has none: a compile
// records the immediate-mode calls it receives and glCallList replays them.
// What the shim hands on to the emulation differs from the calls in two ways:
// - every vertex carries the current colour, since the emulation draws wrong
//   geometry when the colour changes between the quads of one glBegin/glEnd
//   block and is left out for some of their vertices;
// - quads go as pairs of triangles cut along the diagonal from corner 1 to
//   corner 3 (0 1 3, 1 2 3), as Mesa cuts them on the desktop, rather than
//   the emulation's 0 1 2, 0 2 3: a quad whose corners are not in one plane
//   (the tracing build twists its pieces) looks different for each cut.
#include <GL/gl.h>

#include <vector>

#include "real_gl.h"

namespace {

struct Command {
    enum Kind : unsigned char { Begin, End, Colour, Vertex, Call } kind;
    GLenum value;     // the primitive of Begin, the list of Call
    GLfloat x, y, z;  // the colour or the vertex
};

struct ColouredVertex {
    GLfloat red, green, blue;
    GLfloat x, y, z;
};

constexpr int kMaxCallDepth = 64;  // as GL limits nested glCallList
constexpr int kQuadCut[6] = {0, 1, 3, 1, 2, 3};

std::vector<std::vector<Command>> lists;  // list n is lists[n - 1]
std::vector<Command>* recording = nullptr;
bool executeWhileRecording = false;

bool insideBegin = false;
bool drawingQuads = false;
ColouredVertex quad[4];
int quadCorners = 0;
GLfloat colour[3] = {1.0f, 1.0f, 1.0f};

std::vector<Command>* ListNamed(GLuint list) {
    if (list == 0 || list > lists.size()) return nullptr;
    return &lists[list - 1];
}

void Emit(const ColouredVertex& v) {
    EmulatedColor3f(v.red, v.green, v.blue);
    EmulatedVertex3f(v.x, v.y, v.z);
}

void AddVertex(GLfloat x, GLfloat y, GLfloat z) {
    const ColouredVertex v{colour[0], colour[1], colour[2], x, y, z};
    if (!drawingQuads) return Emit(v);
    quad[quadCorners++] = v;
    if (quadCorners < 4) return;
    quadCorners = 0;
    for (const int corner : kQuadCut) Emit(quad[corner]);
}

void Execute(const Command& command, int depth);

void Replay(GLuint list, int depth) {
    const std::vector<Command>* commands = ListNamed(list);
    if (commands == nullptr || depth >= kMaxCallDepth) return;
    for (const Command& command : *commands) Execute(command, depth + 1);
}

void Execute(const Command& command, int depth) {
    switch (command.kind) {
        case Command::Begin:
            insideBegin = true;
            drawingQuads = command.value == GL_QUADS;
            quadCorners = 0;
            EmulatedBegin(drawingQuads ? GL_TRIANGLES : command.value);
            break;
        case Command::End:
            EmulatedEnd();
            insideBegin = false;
            // The colours given inside the block were vertex data to the
            // emulation; this makes the last of them current, as in GL.
            EmulatedColor3f(colour[0], colour[1], colour[2]);
            break;
        case Command::Colour:
            colour[0] = command.x;
            colour[1] = command.y;
            colour[2] = command.z;
            if (!insideBegin) EmulatedColor3f(colour[0], colour[1], colour[2]);
            break;
        case Command::Vertex: AddVertex(command.x, command.y, command.z); break;
        case Command::Call: Replay(command.value, depth); break;
    }
}

// A call made while a list is being compiled goes into the list, and is
// carried out as well only for GL_COMPILE_AND_EXECUTE.
void Issue(const Command& command) {
    if (recording != nullptr) recording->push_back(command);
    if (recording == nullptr || executeWhileRecording) Execute(command, 0);
}

}  // namespace

extern "C" {

GLuint glGenLists(GLsizei range) {
    if (range <= 0) return 0;
    const auto first = static_cast<GLuint>(lists.size() + 1);
    lists.resize(lists.size() + static_cast<std::size_t>(range));
    return first;
}

// Recompiling a list reuses its storage, so a list compiled every frame
// stops growing once it has held its largest contents.
void glNewList(GLuint list, GLenum mode) {
    std::vector<Command>* commands = ListNamed(list);
    if (commands == nullptr || recording != nullptr) return;
    commands->clear();
    recording = commands;
    executeWhileRecording = mode == GL_COMPILE_AND_EXECUTE;
}

void glEndList() { recording = nullptr; }

void glCallList(GLuint list) { Issue({Command::Call, list, 0.0f, 0.0f, 0.0f}); }

void glBegin(GLenum mode) { Issue({Command::Begin, mode, 0.0f, 0.0f, 0.0f}); }

void glEnd() { Issue({Command::End, 0, 0.0f, 0.0f, 0.0f}); }

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) { Issue({Command::Colour, 0, red, green, blue}); }

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Issue({Command::Vertex, 0, x, y, z}); }

}  // extern "C"
