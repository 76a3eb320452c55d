// The browser's own GL layer compiled for this machine, with the stand-ins of
// browser_stand_in.cpp for what it takes from the page: its matrices against
// what Mesa gave for the same calls (desktop_matrices.inc), bit for bit; the
// vertex transform it hands to WebGL against Mesa's product of the two;
// quads cut as Mesa cuts them; display lists replayed as the calls made
// anew; and its printf against the C library's for the conversions it knows.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "browser_stand_in.h"
#include "formatted_output.h"
#include "matrix_cases.h"
#include "own_gl.h"

namespace {

using browser::Draw;

const matrixcases::Recorded kDesktop[] = {
#include "desktop_matrices.inc"
};

std::uint32_t Bits(GLfloat value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

GLfloat FromBits(std::uint32_t bits) {
    GLfloat value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The elements whose bits differ, as "[index] layer's bits != desktop's".
std::string Differences(const GLfloat* layer, const std::uint32_t* desktop) {
    std::string differences;
    for (int i = 0; i < 16; ++i) {
        if (Bits(layer[i]) == desktop[i]) continue;
        char line[80];
        std::snprintf(line, sizeof line, " [%d] %a != %a", i, static_cast<double>(layer[i]),
                      static_cast<double>(FromBits(desktop[i])));
        differences += line;
    }
    return differences;
}

// a times b as Mesa multiplies two matrices of which one is general: each
// element summed from the first term to the fourth, in single precision.
std::vector<GLfloat> MesaProduct(const std::uint32_t* a, const std::uint32_t* b) {
    std::vector<GLfloat> p(16);
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            GLfloat sum = FromBits(a[row]) * FromBits(b[column * 4]);
            for (std::size_t k = 1; k < 4; ++k) sum = sum + FromBits(a[k * 4 + row]) * FromBits(b[column * 4 + k]);
            p[column * 4 + row] = sum;
        }
    }
    return p;
}

void DrawOneTriangle() {
    glBegin(GL_TRIANGLES);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glEnd();
}

class DesktopMatrices : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        browser::Forget();
        matrixcases::StartAfresh();
        matrixcases::kCases[GetParam()].calls();
    }
    const matrixcases::Recorded& Desktop() const { return kDesktop[GetParam()]; }
};

TEST(DesktopMatrixTable, HoldsEveryCaseInOrder) {
    ASSERT_EQ(static_cast<int>(sizeof kDesktop / sizeof kDesktop[0]), matrixcases::kCaseCount)
        << "record desktop_matrices.inc anew (record_desktop_matrices.cpp)";
    for (int i = 0; i < matrixcases::kCaseCount; ++i) EXPECT_STREQ(kDesktop[i].name, matrixcases::kCases[i].name);
}

TEST_P(DesktopMatrices, ModelViewIsTheDesktopsBitForBit) {
    EXPECT_EQ(Differences(MatrixStackTop(GL_MODELVIEW), Desktop().modelView), "");
}

TEST_P(DesktopMatrices, ProjectionIsTheDesktopsBitForBit) {
    EXPECT_EQ(Differences(MatrixStackTop(GL_PROJECTION), Desktop().projection), "");
}

std::string CaseName(const testing::TestParamInfo<int>& info) { return matrixcases::kCases[info.param].name; }

INSTANTIATE_TEST_SUITE_P(Cases, DesktopMatrices, testing::Range(0, matrixcases::kCaseCount), CaseName);

// The cases whose projection Mesa multiplies with the modelview on all
// sixteen terms for its vertex transform, as the layer does; for a turn and
// a move it leaves out the terms of the last row.
std::vector<int> GeneralProjections() {
    std::vector<int> cases;
    for (int i = 0; i < matrixcases::kCaseCount; ++i)
        if (matrixcases::kCases[i].generalProjection) cases.push_back(i);
    return cases;
}

using DesktopProducts = DesktopMatrices;

// The transform a draw hands to WebGL is the product that Mesa's vertex
// transform uses, made from Mesa's own two matrices.
TEST_P(DesktopProducts, DrawTransformIsMesasProduct) {
    DrawOneTriangle();
    ASSERT_EQ(browser::Draws().size(), 1u);
    const std::vector<GLfloat> desktop = MesaProduct(Desktop().projection, Desktop().modelView);
    std::uint32_t desktopBits[16];
    for (int i = 0; i < 16; ++i) desktopBits[i] = Bits(desktop[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Differences(browser::Draws()[0].transform.data(), desktopBits), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopProducts, testing::ValuesIn(GeneralProjections()), CaseName);

// The product is worked out anew after every change of either matrix, and
// only the modelview's top counts, not the levels below it.
TEST(DrawTransform, FollowsEachChangeOfTheMatrices) {
    browser::Forget();
    matrixcases::StartAfresh();
    glMatrixMode(GL_PROJECTION);
    gluPerspective(40.0, 1.5, 0.5, 20.0);
    glMatrixMode(GL_MODELVIEW);
    std::vector<std::vector<GLfloat>> expected;
    auto drawAndExpect = [&expected] {
        std::uint32_t projection[16], modelView[16];
        for (int i = 0; i < 16; ++i) projection[i] = Bits(MatrixStackTop(GL_PROJECTION)[i]);
        for (int i = 0; i < 16; ++i) modelView[i] = Bits(MatrixStackTop(GL_MODELVIEW)[i]);
        expected.push_back(MesaProduct(projection, modelView));
        DrawOneTriangle();
    };
    drawAndExpect();
    glTranslatef(0.0f, 0.0f, -5.0f);
    drawAndExpect();
    glPushMatrix();
    glRotatef(30.0f, 1.0f, 1.0f, 1.0f);
    drawAndExpect();
    glPopMatrix();
    drawAndExpect();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    drawAndExpect();
    ASSERT_EQ(browser::Draws().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(browser::Draws()[i].transform, expected[i]) << "draw " << i;
}

// Immediate mode: vertex i is at (i, 10 + i, 20 + i); a colour is given
// before each vertex except every third, which keeps the one before.
std::vector<GLfloat> Corner(int i) {
    const int coloured = i % 3 == 2 ? i - 1 : i;
    return {static_cast<GLfloat>(i), 10.0f + static_cast<GLfloat>(i), 20.0f + static_cast<GLfloat>(i),
            0.1f * static_cast<GLfloat>(coloured), 0.5f, 1.0f - 0.1f * static_cast<GLfloat>(coloured)};
}

void GiveCorners(GLenum mode, int count) {
    glBegin(mode);
    for (int i = 0; i < count; ++i) {
        const std::vector<GLfloat> corner = Corner(i);
        if (i % 3 != 2) glColor3f(corner[3], corner[4], corner[5]);
        glVertex3f(corner[0], corner[1], corner[2]);
    }
    glEnd();
}

struct PrimitiveCase {
    const char* name;
    GLenum mode;
    int corners;
    std::vector<int> drawn;  // the corners handed to WebGL, in order; none: no draw
};

// Mesa cuts quad a b c d into the triangles a b d and b c d (its draw
// module's split for GL's last-vertex convention); a quad or triangle left
// unfinished is dropped, and the programs draw no other primitive.
const PrimitiveCase kPrimitives[] = {
    {"one_quad", GL_QUADS, 4, {0, 1, 3, 1, 2, 3}},
    {"two_quads", GL_QUADS, 8, {0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}},
    {"quad_left_unfinished", GL_QUADS, 7, {0, 1, 3, 1, 2, 3}},
    {"too_few_for_a_quad", GL_QUADS, 3, {}},
    {"triangles", GL_TRIANGLES, 7, {0, 1, 2, 3, 4, 5}},
    {"too_few_for_a_triangle", GL_TRIANGLES, 2, {}},
    {"lines", GL_LINES, 4, {}},
    {"empty_block", GL_QUADS, 0, {}},
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class Primitives : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, ReachWebGLAsTrianglesInMesasCut) {
    browser::Forget();
    matrixcases::StartAfresh();
    GiveCorners(GetParam().mode, GetParam().corners);
    if (GetParam().drawn.empty()) {
        EXPECT_TRUE(browser::Draws().empty());
        return;
    }
    std::vector<GLfloat> expected;
    for (const int corner : GetParam().drawn) {
        const std::vector<GLfloat> vertex = Corner(corner);
        expected.insert(expected.end(), vertex.begin(), vertex.end());
    }
    ASSERT_EQ(browser::Draws().size(), 1u);
    EXPECT_EQ(browser::Draws()[0].vertices, expected);
}

INSTANTIATE_TEST_SUITE_P(Blocks, Primitives, testing::ValuesIn(kPrimitives),
                         [](const testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

// Display lists: what a list's replay hands to WebGL is what the same calls
// hand to it when made anew.
void Scene() {
    GiveCorners(GL_QUADS, 8);
    GiveCorners(GL_TRIANGLES, 3);
}

std::vector<Draw> DrawsOf(void (*calls)()) {
    browser::Forget();
    matrixcases::StartAfresh();
    calls();
    return browser::Draws();
}

bool SameDraws(const std::vector<Draw>& a, const std::vector<Draw>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].vertices != b[i].vertices || a[i].transform != b[i].transform) return false;
    return true;
}

TEST(DisplayLists, CompiledListDrawsOnlyWhenCalled) {
    const GLuint list = glGenLists(1);
    ASSERT_NE(list, 0u);
    const std::vector<Draw> direct = DrawsOf(Scene);
    browser::Forget();
    matrixcases::StartAfresh();
    glNewList(list, GL_COMPILE);
    Scene();
    glEndList();
    EXPECT_TRUE(browser::Draws().empty());
    glCallList(list);
    EXPECT_TRUE(SameDraws(browser::Draws(), direct));
}

TEST(DisplayLists, CompileAndExecuteDrawsAtOnceAndAgainWhenCalled) {
    static GLuint list;
    list = glGenLists(1);
    const std::vector<Draw> direct = DrawsOf(Scene);
    const std::vector<Draw> compiling = DrawsOf([] {
        glNewList(list, GL_COMPILE_AND_EXECUTE);
        Scene();
        glEndList();
    });
    EXPECT_TRUE(SameDraws(compiling, direct));
    EXPECT_TRUE(SameDraws(DrawsOf([] { glCallList(list); }), direct));
}

TEST(DisplayLists, NestedListReplaysWhereItIsCalled) {
    static GLuint inner, outer;
    inner = glGenLists(2);
    outer = inner + 1;
    glNewList(inner, GL_COMPILE);
    GiveCorners(GL_QUADS, 4);
    glEndList();
    glNewList(outer, GL_COMPILE);
    GiveCorners(GL_TRIANGLES, 3);
    glCallList(inner);
    GiveCorners(GL_TRIANGLES, 6);
    glEndList();
    const std::vector<Draw> direct = DrawsOf([] {
        GiveCorners(GL_TRIANGLES, 3);
        GiveCorners(GL_QUADS, 4);
        GiveCorners(GL_TRIANGLES, 6);
    });
    EXPECT_TRUE(SameDraws(DrawsOf([] { glCallList(outer); }), direct));
}

TEST(DisplayLists, RecompiledListReplaysOnlyItsNewCalls) {
    static GLuint list;
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    GiveCorners(GL_QUADS, 8);
    glEndList();
    glNewList(list, GL_COMPILE);
    GiveCorners(GL_TRIANGLES, 3);
    glEndList();
    EXPECT_TRUE(SameDraws(DrawsOf([] { glCallList(list); }), DrawsOf([] { GiveCorners(GL_TRIANGLES, 3); })));
}

// A list that calls itself replays 64 deep, GL's limit on nested lists
// (Mesa's too), and then stops.
TEST(DisplayLists, SelfCallingListStopsAtSixtyFourDeep) {
    static GLuint list;
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    GiveCorners(GL_TRIANGLES, 3);
    glCallList(list);
    glEndList();
    EXPECT_EQ(DrawsOf([] { glCallList(list); }).size(), 64u);
}

TEST(DisplayLists, NamesAreGivenInRunsAndUnknownOnesDrawNothing) {
    EXPECT_EQ(glGenLists(0), 0u);
    const GLuint first = glGenLists(3);
    EXPECT_EQ(glGenLists(1), first + 3);
    EXPECT_TRUE(DrawsOf([] { glCallList(0); glCallList(100000); }).empty());
}

TEST(Capabilities, OnlyWebGLsOwnReachIt) {
    browser::Forget();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    EXPECT_EQ(browser::Enabled(), (std::vector<GLenum>{GL_DEPTH_TEST, GL_BLEND}));
}

// printf: the layer's formatter and the C library's on the same calls.
using Formatter = int (*)(std::string& output, const char* format, ...);

int LayerFormat(std::string& output, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = WriteFormatted(format, arguments);
    va_end(arguments);
    output = browser::Output();
    return written;
}

int LibraryFormat(std::string& output, const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    // va_start has just set it; clang-tidy 14's analyzer loses that in some
    // runs over several files.
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    output.assign(text, static_cast<std::size_t>(written));
    return written;
}

struct PrintCase {
    const char* name;
    int (*call)(Formatter format, std::string& output);
    const char* layerOnly;  // for a conversion the layer does not know: what it writes; else null
};

// clang-format off
const PrintCase kPrints[] = {
    {"banner_line", [](Formatter f, std::string& o) { return f(o, "%s", "  Quorvel, a small demo\n"); }, nullptr},
    {"address_line", [](Formatter f, std::string& o) { return f(o, "%s\n", "https://driftwell.example/"); }, nullptr},
    {"trace_piece", [](Formatter f, std::string& o) { return f(o, "No.%d Type.%d \n", 12, 3); }, nullptr},
    {"trace_revolve", [](Formatter f, std::string& o) { return f(o, "Revolve: Angle:%d No.%d Type.%d \n", -90, 0, 7); }, nullptr},
    {"plain_text", [](Formatter f, std::string& o) { return f(o, "RevolveVertices\n"); }, nullptr},
    {"extreme_numbers", [](Formatter f, std::string& o) { return f(o, "%d|%d|%d|%d", INT_MIN, INT_MAX, -1, 0); }, nullptr},
    {"percent_signs", [](Formatter f, std::string& o) { return f(o, "100%% of %s%%%%", "it"); }, nullptr},
    {"empty_text", [](Formatter f, std::string& o) { return f(o, "[%s]%s", "", ""); }, nullptr},
    {"empty_format", [](Formatter f, std::string& o) { return f(o, ""); }, nullptr},
    {"hexadecimal", [](Formatter f, std::string& o) { return f(o, "value %x here", 255); }, "value %x here"},
    {"width", [](Formatter f, std::string& o) { return f(o, "[%5d]", 42); }, "[%5d]"},
    {"unknown_takes_no_argument", [](Formatter f, std::string& o) { return f(o, "%s and %u then %d", "a", 7); }, "a and %u then 7"},
    {"lone_percent_at_the_end", [](Formatter f, std::string& o) { return f(o, "ends in %"); }, "ends in %"},
};
// clang-format on

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class Printf : public testing::TestWithParam<PrintCase> {};

TEST_P(Printf, WritesWhatTheLibraryWritesForTheConversionsItKnows) {
    browser::Forget();
    std::string layer;
    const int layerCount = GetParam().call(LayerFormat, layer);
    std::string expected;
    int expectedCount = 0;
    if (GetParam().layerOnly != nullptr) {
        expected = GetParam().layerOnly;
        expectedCount = static_cast<int>(expected.size());
    } else {
        expectedCount = GetParam().call(LibraryFormat, expected);
    }
    EXPECT_EQ(layer, expected);
    EXPECT_EQ(layerCount, expectedCount);
}

INSTANTIATE_TEST_SUITE_P(Formats, Printf, testing::ValuesIn(kPrints),
                         [](const testing::TestParamInfo<PrintCase>& info) { return info.param.name; });

// A write that fails ends the formatting there, and printf gives -1.
TEST(PrintfOutput, FailedWriteStopsAndGivesMinusOne) {
    browser::Forget();
    browser::FailOutputAfter(5);
    std::string output;
    EXPECT_EQ(LayerFormat(output, "No.%d Type.%d \n", 12, 3), -1);
    EXPECT_EQ(output, "No.12");
}

}  // namespace
