// The recording fake of GL, GLU and GLUT, linked into unit tests, the GL
// recorders and the benchmarks instead of the real libraries.
#include "gl_fake.h"

#include <sys/stat.h>

#include <cstring>
#include <type_traits>

namespace glfake {

namespace {

std::vector<Call> log;
GLuint listNameToGive = kDefaultListName;
bool trackOutput = false;
bool recording = true;
Call discarded;  // what a call writes into while recording is off

// Asks the system about descriptor 1, so text still sitting in stdio's buffer is not counted. A
// terminal, pipe or device gives -1, the same value an untracked record holds.
long OutputBytes() {
    struct stat status {};
    if (fstat(1, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<long>(status.st_size);
}

// A new record at the end of the log.
Call& NewRecord(const char* name) {
    Call& call = log.emplace_back();
    call.name = name;
    if (trackOutput) call.outputBytes = OutputBytes();
    return call;
}

// Each argument goes with the others of its kind, in order: integers (and
// addresses) as they are, floats and doubles as bit patterns.
template <typename Integer>
void Add(Call& call, Integer value) {
    static_assert(std::is_integral_v<Integer>, "an integer, a float or a double");
    call.ints[call.intCount++] = static_cast<std::int64_t>(value);
}
void Add(Call& call, float value) { call.floats[call.floatCount++] = Bits(value); }
void Add(Call& call, double value) { call.doubles[call.doubleCount++] = Bits(value); }

template <typename... Arguments>
[[gnu::noinline]] Call& Append(const char* name, Arguments... arguments) {
    Call& call = NewRecord(name);
    (Add(call, arguments), ...);
    return call;
}

// Records a call with its arguments. The check comes first and the record is
// made out of line, the arguments passed on in the registers they came in,
// so that with recording off an entry point costs the benchmarks little more
// than an empty function.
template <typename... Arguments>
Call& Record(const char* name, Arguments... arguments) {
    if (!recording) return discarded;
    return Append(name, arguments...);
}

}  // namespace

// Hands out the live log, not a copy: later calls lengthen it and ClearLog empties it under the
// caller.
const std::vector<Call>& Log() { return log; }

void ClearLog() { log.clear(); }

// The name is not used up by one glGenLists; it stays until it is set again or Reset runs.
void SetListNameToGive(GLuint name) { listNameToGive = name; }

void TrackOutput(bool on) { trackOutput = on; }

void SetRecording(bool on) { recording = on; }

std::int64_t Address(const void* pointer) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void Reset() {
    log.clear();
    listNameToGive = kDefaultListName;
    trackOutput = false;
    recording = true;
}

// Copying the bytes keeps apart values that compare equal as floats: 0.0f gives 0x00000000 and
// -0.0f gives 0x80000000.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace glfake

using glfake::Record;

extern "C" {

// Keeps the count, the vector's address and the count's address, in that order.
void glutInit(int* pargc, char** argv) {
    Record("glutInit", *pargc, glfake::Address(argv), glfake::Address(pargc));
}
void glutInitDisplayMode(unsigned int displayMode) { Record("glutInitDisplayMode", displayMode); }
void glutInitWindowSize(int width, int height) { Record("glutInitWindowSize", width, height); }
int glutCreateWindow(const char* title) {
    Record("glutCreateWindow").text = title;
    return 1;
}
void glutDisplayFunc(void (*callback)()) { Record("glutDisplayFunc").callback = callback; }
void glutReshapeFunc(void (*callback)(int, int)) {
    Record("glutReshapeFunc").callback = glfake::AsCallback(callback);
}
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    Record("glutKeyboardFunc").callback = glfake::AsCallback(callback);
}
void glutIdleFunc(void (*callback)()) { Record("glutIdleFunc").callback = callback; }
// Returns at once, so that a test can run a program's whole start-up.
void glutMainLoop() { Record("glutMainLoop"); }
void glutSwapBuffers() { Record("glutSwapBuffers"); }

void glEnable(GLenum cap) { Record("glEnable", cap); }
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    Record("glClearColor", red, green, blue, alpha);
}
void glBlendFunc(GLenum sfactor, GLenum dfactor) { Record("glBlendFunc", sfactor, dfactor); }
void glPolygonMode(GLenum face, GLenum mode) { Record("glPolygonMode", face, mode); }
void glMatrixMode(GLenum mode) { Record("glMatrixMode", mode); }
void glLoadIdentity() { Record("glLoadIdentity"); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    Record("glViewport", x, y, width, height);
}
void glPointSize(GLfloat size) { Record("glPointSize", size); }
void glClear(GLbitfield mask) { Record("glClear", mask); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Record("glTranslatef", x, y, z); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { Record("glRotatef", angle, x, y, z); }
void glPushMatrix() { Record("glPushMatrix"); }
void glPopMatrix() { Record("glPopMatrix"); }
void glCallList(GLuint list) { Record("glCallList", list); }
void glFlush() { Record("glFlush"); }
GLuint glGenLists(GLsizei range) {
    Record("glGenLists", range);
    return glfake::listNameToGive;
}
void glNewList(GLuint list, GLenum mode) { Record("glNewList", list, mode); }
void glEndList() { Record("glEndList"); }
void glBegin(GLenum mode) { Record("glBegin", mode); }
void glEnd() { Record("glEnd"); }
void glColor3f(GLfloat red, GLfloat green, GLfloat blue) { Record("glColor3f", red, green, blue); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Record("glVertex3f", x, y, z); }

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    Record("gluPerspective", fovy, aspect, zNear, zFar);
}

}  // extern "C"
