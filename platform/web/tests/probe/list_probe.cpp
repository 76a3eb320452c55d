// A page that holds the web platform's display lists to GL's rules with
// lists of its own, beyond what the two programs use, and the colours that
// reach the screen to the exact byte, reading the results back with
// glReadPixels. Prints "ok NAME" or "not ok NAME" per check, then
// "checks N". The browser tests open it (platform/web/tests/lists.test.js).
#include <GL/glut.h>

#include <cstdio>

namespace {

struct Rgb {
    int red, green, blue;
};

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kBlue = {0, 0, 255};

int checks = 0;

Rgb PixelAt(int x, int y) {
    unsigned char pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2]};
}

bool Same(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

void Check(const char* name, bool passed) {
    ++checks;
    std::printf("%s %s\n", passed ? "ok" : "not ok", name);
}

void CheckPixel(const char* name, int x, int y, Rgb expected) { Check(name, Same(PixelAt(x, y), expected)); }

void Colour(Rgb c) {
    glColor3f(static_cast<float>(c.red) / 255.0f, static_cast<float>(c.green) / 255.0f,
              static_cast<float>(c.blue) / 255.0f);
}

// A quad over the part of the window from left to right in x (-1 to 1).
void Quad(float left, float right) {
    glVertex3f(left, -1.0f, 0.0f);
    glVertex3f(right, -1.0f, 0.0f);
    glVertex3f(right, 1.0f, 0.0f);
    glVertex3f(left, 1.0f, 0.0f);
}

void FilledList(GLuint list, GLenum mode, Rgb colour) {
    glNewList(list, mode);
    glBegin(GL_QUADS);
    Colour(colour);
    Quad(-1.0f, 1.0f);
    glEnd();
    glEndList();
}

void Clear() { glClear(GL_COLOR_BUFFER_BIT); }

// Colours given as GL floats with the bytes GL's rounding to the nearest of
// 255 levels makes of them. Each level lies well away from a half (a quarter
// or more, or a whole level), so a colour one level off, rounded down where
// it should round up or the other way, fails; the pink's 0.5, 127.5 levels,
// and the dark grey's 0.3, 76.5, are left out, as either byte is right.
struct KnownColour {
    const char* name;
    GLfloat red, green, blue;
    Rgb expected;
};

constexpr KnownColour kKnownColours[] = {
    {"the figure's light grey, 0.8 (204.0 levels)", 0.8f, 0.8f, 0.8f, {204, 204, 204}},
    {"the figure's dark blue, 0.8 (204.0 levels)", 0.0f, 0.0f, 0.8f, {0, 0, 204}},
    {"0.15, 0.45, 0.65 (38.25, 114.75, 165.75 levels)", 0.15f, 0.45f, 0.65f, {38, 115, 166}},
    {"0.85, 0.35, 0.05 (216.75, 89.25, 12.75 levels)", 0.85f, 0.35f, 0.05f, {217, 89, 13}},
};

// The programs' clear colour, 0.1 grey (25.5 levels and a hair more in
// single precision), which GL and the browsers all make 26.
void CheckClearColour() {
    glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
    Clear();
    CheckPixel("exact colour: the clear colour 0.1 is 26", 400, 300, {26, 26, 26});
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Each colour drawn as the programs draw their faces, a quad's colour given
// in a list that is then called.
void CheckKnownColours(GLuint list) {
    for (const KnownColour& colour : kKnownColours) {
        Clear();
        glNewList(list, GL_COMPILE);
        glBegin(GL_QUADS);
        glColor3f(colour.red, colour.green, colour.blue);
        Quad(-1.0f, 1.0f);
        glEnd();
        glEndList();
        glCallList(list);
        const Rgb drawn = PixelAt(400, 300);
        std::printf("# %s: drawn %d %d %d\n", colour.name, drawn.red, drawn.green, drawn.blue);
        Check(colour.name, Same(drawn, colour.expected));
    }
}

void RunChecks() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const GLuint first = glGenLists(1);
    const GLuint next = glGenLists(3);
    Check("names: consecutive, never 0", first != 0 && next == first + 1);
    Check("names: a range of 0 is refused", glGenLists(0) == 0);

    Clear();
    FilledList(first, GL_COMPILE, kRed);
    CheckPixel("GL_COMPILE draws nothing while compiling", 400, 300, kBlack);
    glCallList(first);
    CheckPixel("glCallList draws what was compiled", 400, 300, kRed);

    Clear();
    FilledList(first, GL_COMPILE, kGreen);
    glCallList(first);
    CheckPixel("a compile replaces the list's contents", 400, 300, kGreen);

    Clear();
    FilledList(next, GL_COMPILE_AND_EXECUTE, kBlue);
    CheckPixel("GL_COMPILE_AND_EXECUTE draws while compiling", 400, 300, kBlue);
    Clear();
    glCallList(next);
    CheckPixel("GL_COMPILE_AND_EXECUTE keeps the list", 400, 300, kBlue);

    Clear();
    glNewList(next + 1, GL_COMPILE);
    glCallList(first);
    glEndList();
    CheckPixel("a call inside a compile is only recorded", 400, 300, kBlack);
    glCallList(next + 1);
    CheckPixel("a list calls the list it recorded", 400, 300, kGreen);

    Clear();
    glCallList(0);
    glCallList(next + 3);
    CheckPixel("a name never made draws nothing", 400, 300, kBlack);

    Clear();
    glNewList(next + 2, GL_COMPILE);
    glBegin(GL_QUADS);
    Colour(kRed);
    Quad(-1.0f, 0.0f);
    Colour(kBlue);
    Quad(0.0f, 1.0f);
    glEnd();
    glEndList();
    glCallList(next + 2);
    CheckPixel("colours change between the quads of one block: left", 200, 300, kRed);
    CheckPixel("colours change between the quads of one block: right", 600, 300, kBlue);

    Clear();
    glBegin(GL_QUADS);
    Quad(-1.0f, 1.0f);
    glEnd();
    CheckPixel("the colour last given in a list stays current after it", 400, 300, kBlue);

    CheckClearColour();
    CheckKnownColours(first);

    std::printf("checks %d\n", checks);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(800, 600);
    glutCreateWindow("Display list checks");
    RunChecks();
    return 0;
}
