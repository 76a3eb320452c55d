// Display lists: a compile records the immediate-mode calls it receives and
// glCallList replays them through immediate.cpp, as if they were made again.
// A list keeps the calls rather than a WebGL buffer of their vertices: the
// programs compile their list anew every frame, so a buffer made from it
// would be drawn only once.
#include <GL/gl.h>

#include <vector>

#include "own_gl.h"

namespace {

struct Command {
    enum Kind : unsigned char { Begin, End, Colour, Vertex, Call } kind;
    GLenum value;     // the primitive of Begin, the list of Call
    GLfloat x, y, z;  // the colour or the vertex
};

constexpr int kMaxCallDepth = 64;  // as GL limits nested glCallList

std::vector<std::vector<Command>> lists;  // list n is lists[n - 1]
std::vector<Command>* recording = nullptr;
bool executeWhileRecording = false;

std::vector<Command>* ListNamed(GLuint list) {
    if (list == 0 || list > lists.size()) return nullptr;
    return &lists[list - 1];
}

void Execute(const Command& command, int depth);

void Replay(GLuint list, int depth) {
    const std::vector<Command>* commands = ListNamed(list);
    if (commands == nullptr || depth >= kMaxCallDepth) return;
    for (const Command& command : *commands) Execute(command, depth + 1);
}

void Execute(const Command& command, int depth) {
    switch (command.kind) {
        case Command::Begin: BeginPrimitive(command.value); break;
        case Command::End: EndPrimitive(); break;
        case Command::Colour: SetColour(command.x, command.y, command.z); break;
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
