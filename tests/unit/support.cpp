// Shared helpers of the unit tests.
#include "support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "shell.h"

namespace {

// Supplies the tests with expected figures and calls, comparisons, checks of the recorded call log
// and the capture of standard output. Comparisons stop at the first difference and return it as
// text, so the caller decides how to report it. The log checks take a start index and return the
// index after what they read, which lets one check follow another. startPieces is the base of
// RestoreStartState and AssembledFigure, so TakeStartSnapshot must run before pieces is changed
// and before either of them is called.
Figure startPieces;

// Nine significant digits tell any two finite floats apart, and the bits show what digits hide,
// such as the payload of a NaN; 1 prints as 1 (0x3F800000).
std::string Hex(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g (0x%08" PRIX32 ")", static_cast<double>(value),
                  glfake::Bits(value));
    return text;
}

struct Face {
    int slot;
    int corners[4];
};

// The faces of a wedge and of a corner block in drawing order: colour slot,
// then the four vertices; a triangle repeats its third vertex.
constexpr Face kWedgeFaces[] = {
    {0, {0, 4, 2, 2}}, {1, {1, 3, 5, 5}}, {3, {3, 5, 4, 2}}, {4, {0, 1, 5, 4}}, {5, {0, 1, 3, 2}},
};
// Slot 3 comes before slot 2 here, and the order matters since the log is compared call by call.
// Six faces against a wedge's five make 8 * (5 + 6) = 88 in the figure. Slot 6 is in neither
// table.
constexpr Face kCornerFaces[] = {
    {0, {0, 2, 4, 6}}, {1, {1, 3, 5, 7}}, {3, {2, 3, 5, 4}},
    {2, {4, 5, 7, 6}}, {4, {0, 1, 3, 2}}, {5, {0, 1, 7, 6}},
};

// Copying the bytes is the defined way to read the bits as a float; a pointer cast would break the
// aliasing rules.
float AsFloat(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Vertex AsVertex(const glfake::Call& call) {
    return {AsFloat(call.floats[0]), AsFloat(call.floats[1]), AsFloat(call.floats[2])};
}

bool CallIs(const glfake::Call& call, const char* name) { return std::strcmp(call.name, name) == 0; }

// Checks one face at log[at]; returns false at the first mismatch.
bool ExpectFace(const std::vector<glfake::Call>& log, std::size_t at, const Piece& piece, const Face& face,
                const std::string& where) {
    // A face is one colour call and four vertex calls; at + 5 may equal the size, when the face is
    // the last thing logged.
    if (at + 5 > log.size()) {
        ADD_FAILURE() << where << ": the log ends at " << log.size();
        return false;
    }
    const glfake::Call& colour = log[at];
    const Colour& expectedColour = piece.colour[face.slot];
    // Colours must match in their raw bits, while the vertices below go through SameVertex and
    // accept -0 for an expected 0. Name and count are tested first, so the floats are read only
    // when there are three.
    const bool colourOk = CallIs(colour, "glColor3f") && colour.floatCount == 3 &&
                          colour.floats[0] == glfake::Bits(expectedColour.red) &&
                          colour.floats[1] == glfake::Bits(expectedColour.green) &&
                          colour.floats[2] == glfake::Bits(expectedColour.blue);
    EXPECT_TRUE(colourOk) << where << ": call " << at << " is " << colour.name
                          << ", expected glColor3f of slot " << face.slot;
    if (!colourOk) return false;
    for (int k = 0; k < 4; ++k) {
        const glfake::Call& vertex = log[at + 1 + k];
        // A wedge's first face has corners 0, 4, 2, 2, so vertex 2 is expected twice: under
        // GL_QUADS a triangle still takes four vertices.
        const Vertex& expected = piece.vertex[face.corners[k]];
        const bool vertexOk =
            CallIs(vertex, "glVertex3f") && vertex.floatCount == 3 && SameVertex(AsVertex(vertex), expected);
        EXPECT_TRUE(vertexOk) << where << ": call " << at + 1 + k << " is " << vertex.name
                              << ", expected glVertex3f of vertex " << face.corners[k];
        if (!vertexOk) return false;
    }
    return true;
}

}  // namespace

// Walks the two-dimensional array as one run of pieces, group after group, which is the layout At
// and CompareFigures index by.
Figure CopyPieces() { return Figure(&pieces[0][0], &pieces[0][0] + std::ptrdiff_t{kGroups} * kPiecesPerGroup); }

// With eight pieces to a group, group 1 piece 6 is element 14. The index is not checked, so the
// figure must be full, which startPieces is not before TakeStartSnapshot.
const Piece& At(const Figure& figure, int group, int index) {
    return figure[group * kPiecesPerGroup + index];
}

Piece& At(Figure& figure, int group, int index) { return figure[group * kPiecesPerGroup + index]; }

// Two upper pieces, 0 and 1, and the lower pieces 4 and 5 that mirror them.
bool IsRevolvingNo(int no) { return no == 0 || no == 1 || no == 4 || no == 5; }

void TakeStartSnapshot() { startPieces = CopyPieces(); }

const Figure& StartPieces() { return startPieces; }

void SetPieces(const Figure& figure) {
    for (int group = 0; group < kGroups; ++group)
        for (int index = 0; index < kPiecesPerGroup; ++index) pieces[group][index] = At(figure, group, index);
}

void RestoreStartState() {
    SetPieces(startPieces);
    view = ViewAnimation{};
    // In OpenGL 0 is not the name of any display list, so this stands for a scene not yet
    // compiled.
    sceneList = 0;
    glfake::Reset();
}

Figure AssembledFigure() {
    const float s = kSinFifteen;
    struct Plan {
        float x, y;
    };
    // One piece: its two heights and the plan points its vertices share in pairs. A wedge row
    // fills three points; the fourth is zero and is not read.
    struct Row {
        float outerZ, innerZ;
        Plan plan[4];  // (x, y) of vertices 0 and 1, 2 and 3, 4 and 5, 6 and 7
    };
    // The assembly's vertex table, row by row; wedges leave vertices 6 and 7 alone.
    const Row rows[2][8] = {
        {
            {1, 0.3f, {{0, 0}, {1, s}, {1, -s}}},
            {1, 0.3f, {{0, 0}, {s, -1}, {-s, -1}}},
            {1, 0.3f, {{0, 0}, {-1, s}, {-1, -s}}},
            {1, 0.3f, {{0, 0}, {-s, 1}, {s, 1}}},
            {-1, -0.3f, {{0, 0}, {1, s}, {1, -s}}},
            {-1, -0.3f, {{0, 0}, {s, -1}, {-s, -1}}},
            {-1, -0.3f, {{0, 0}, {-1, s}, {-1, -s}}},
            {-1, -0.3f, {{0, 0}, {-s, 1}, {s, 1}}},
        },
        {
            {1.1f, 0.4f, {{0, 0}, {1, s}, {1, 1}, {s, 1}}},
            {1.1f, 0.4f, {{0, 0}, {s, -1}, {1, -1}, {1, -s}}},
            {1.1f, 0.4f, {{0, 0}, {-1, s}, {-1, 1}, {-s, 1}}},
            {1.1f, 0.4f, {{0, 0}, {-s, -1}, {-1, -1}, {-1, -s}}},
            {-1.1f, -0.4f, {{0, 0}, {1, s}, {1, 1}, {s, 1}}},
            {-1.1f, -0.4f, {{0, 0}, {s, -1}, {1, -1}, {1, -s}}},
            {-1.1f, -0.4f, {{0, 0}, {-1, s}, {-1, 1}, {-s, 1}}},
            {-1.1f, -0.4f, {{0, 0}, {-s, -1}, {-1, -1}, {-1, -s}}},
        },
    };
    const Colour lightGrey{0.8f, 0.8f, 0.8f}, green{0, 1, 0}, red{1, 0, 0}, pink{1, 0.5f, 0.5f},
        yellow{1, 1, 0}, darkBlue{0, 0, 0.8f}, darkGrey{0.3f, 0.3f, 0.3f};
    // The colour slot table, the same in both groups.
    const Colour slots[8][7] = {
        {lightGrey, green, red, pink, yellow, darkBlue, darkGrey},
        {lightGrey, green, red, yellow, darkBlue, pink, darkGrey},
        {lightGrey, green, pink, red, darkBlue, yellow, darkGrey},
        {lightGrey, green, pink, yellow, red, darkBlue, darkGrey},
        {green, lightGrey, red, pink, yellow, darkBlue, darkGrey},
        {green, lightGrey, red, yellow, darkBlue, pink, darkGrey},
        {green, lightGrey, pink, red, darkBlue, yellow, darkGrey},
        {green, lightGrey, pink, yellow, red, darkBlue, darkGrey},
    };
    // Starts from the snapshot so that No and a wedge's vertices 6 and 7 keep their constructed
    // values. Type and shape are not filled in here, so comparing an assembled corner with this
    // figure as a whole would stop at Type, 1 against 0.
    Figure figure = startPieces;
    for (int group = 0; group < kGroups; ++group) {
        // Taken from the group, since the snapshot's Type is still 0 and VertexCount would give 6
        // for corners as well.
        const int vertices = group == 0 ? 6 : 8;
        for (int index = 0; index < kPiecesPerGroup; ++index) {
            Piece& piece = At(figure, group, index);
            const Row& row = rows[group][index];
            // Vertices come in pairs over one plan point. In group 1 piece 0, i = 5 takes plan[2],
            // (1, 1), and, being odd, innerZ, 0.4.
            for (int i = 0; i < vertices; ++i)
                piece.vertex[i] = {row.plan[i / 2].x, row.plan[i / 2].y,
                                   i % 2 == 0 ? row.outerZ : row.innerZ};
            for (int slot = 0; slot < 7; ++slot) piece.colour[slot] = slots[index][slot];
        }
    }
    return figure;
}

::testing::AssertionResult SameFloat(float actual, float expected) {
    // An expected zero accepts either sign, because negating a coordinate of 0 gives -0. Any other
    // value needs equal bits, so no rounding difference passes, and a NaN matches one of the same
    // bits.
    const bool same = expected == 0.0f ? actual == 0.0f : glfake::Bits(actual) == glfake::Bits(expected);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Hex(actual) << " where " << Hex(expected) << " was expected";
}

::testing::AssertionResult SameVertex(const Vertex& actual, const Vertex& expected) {
    const char* const names[3] = {"x", "y", "z"};
    const float got[3] = {actual.x, actual.y, actual.z}, want[3] = {expected.x, expected.y, expected.z};
    for (int i = 0; i < 3; ++i) {
        const ::testing::AssertionResult result = SameFloat(got[i], want[i]);
        if (!result) return ::testing::AssertionFailure() << names[i] << ": " << result.message();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameColour(const Colour& actual, const Colour& expected) {
    const char* const names[3] = {"red", "green", "blue"};
    const float got[3] = {actual.red, actual.green, actual.blue};
    const float want[3] = {expected.red, expected.green, expected.blue};
    for (int i = 0; i < 3; ++i) {
        if (glfake::Bits(got[i]) != glfake::Bits(want[i]))
            return ::testing::AssertionFailure()
                   << names[i] << ": " << Hex(got[i]) << " where " << Hex(want[i]) << " was expected";
    }
    return ::testing::AssertionSuccess();
}

namespace {

::testing::AssertionResult ComparePieces(const Piece& actual, const Piece& expected, bool eitherZero) {
    // Gives the first index whose bits differ, or -1; the callers test for >= 0, because 0 is a
    // valid index.
    auto floatsDiffer = [](const float* a, const float* b, int count) {
        for (int i = 0; i < count; ++i)
            if (glfake::Bits(a[i]) != glfake::Bits(b[i])) return i;
        return -1;
    };
    if (actual.No != expected.No)
        return ::testing::AssertionFailure() << "No " << actual.No << " vs " << expected.No;
    if (actual.Type != expected.Type)
        return ::testing::AssertionFailure() << "Type " << actual.Type << " vs " << expected.Type;
    if (actual.revolving != expected.revolving)
        return ::testing::AssertionFailure()
               << "revolving " << actual.revolving << " vs " << expected.revolving;
    if (const int i = floatsDiffer(actual.shape, expected.shape, 4); i >= 0)
        return ::testing::AssertionFailure() << "shape[" << i << "]";
    if (const int i = floatsDiffer(actual.angle, expected.angle, 3); i >= 0)
        return ::testing::AssertionFailure()
               << "angle[" << i << "] " << Hex(actual.angle[i]) << " vs " << Hex(expected.angle[i]);
    for (int i = 0; i < 8; ++i) {
        // Loosens the vertices alone; shape, angle and colour are compared by bits in both modes.
        // When it is false, a coordinate of -0 against 0 is a difference.
        if (eitherZero) {
            const ::testing::AssertionResult same = SameVertex(actual.vertex[i], expected.vertex[i]);
            if (!same) return ::testing::AssertionFailure() << "vertex[" << i << "] " << same.message();
            continue;
        }
        const float a[3] = {actual.vertex[i].x, actual.vertex[i].y, actual.vertex[i].z};
        const float b[3] = {expected.vertex[i].x, expected.vertex[i].y, expected.vertex[i].z};
        if (const int k = floatsDiffer(a, b, 3); k >= 0)
            return ::testing::AssertionFailure()
                   << "vertex[" << i << "] coordinate " << k << ": " << Hex(a[k]) << " vs " << Hex(b[k]);
    }
    for (int i = 0; i < 7; ++i)
        if (!SameColour(actual.colour[i], expected.colour[i]))
            return ::testing::AssertionFailure() << "colour[" << i << "]";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CompareFigures(const Figure& actual, const Figure& expected, bool eitherZero) {
    // Keeps expected[i] in range below when the figures differ in length.
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const ::testing::AssertionResult result = ComparePieces(actual[i], expected[i], eitherZero);
        if (!result)
            return ::testing::AssertionFailure() << "group " << i / kPiecesPerGroup << " piece "
                                                 << i % kPiecesPerGroup << ": " << result.message();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult IdenticalPiece(const Piece& actual, const Piece& expected) {
    return ComparePieces(actual, expected, false);
}

::testing::AssertionResult IdenticalFigure(const Figure& actual, const Figure& expected) {
    return CompareFigures(actual, expected, false);
}

::testing::AssertionResult MatchesFigure(const Figure& actual, const Figure& expected) {
    return CompareFigures(actual, expected, true);
}

// Checks one compile of the display list starting at log[at] and gives the index just past it. On
// a failure that loses the place it gives log.size(), so a check chained behind it reports a log
// that has ended rather than a string of shifted calls.
std::size_t ExpectCompileRecorded(const std::vector<glfake::Call>& log, std::size_t at, GLuint name,
                                  const Figure& figure) {
    // 2 opening calls, 88 faces of 5 calls, 2 closing calls.
    if (at + 2 + std::size_t{88} * 5 + 2 > log.size()) {
        // The faces take 440 calls and the frame around them four. Checking the length once makes
        // the fixed reads below valid, glEnd and glEndList included.
        ADD_FAILURE() << "a compile needs 444 calls from " << at << ", the log holds " << log.size();
        return log.size();
    }
    EXPECT_STREQ(log[at].name, "glNewList");
    EXPECT_EQ(log[at].ints[0], name);
    EXPECT_EQ(log[at].ints[1], GL_COMPILE);
    EXPECT_STREQ(log[at + 1].name, "glBegin");
    EXPECT_EQ(log[at + 1].ints[0], GL_QUADS);
    std::size_t next = at + 2;
    // Goes piece by piece, the wedge before the corner of the same index; with the loops
    // exchanged, the check would expect the whole first group before the second.
    for (int index = 0; index < kPiecesPerGroup; ++index) {
        for (int group = 0; group < kGroups; ++group) {
            const Piece& piece = At(figure, group, index);
            const auto faces = group == 0
                                   ? std::vector<Face>(std::begin(kWedgeFaces), std::end(kWedgeFaces))
                                   : std::vector<Face>(std::begin(kCornerFaces), std::end(kCornerFaces));
            for (std::size_t f = 0; f < faces.size(); ++f) {
                const std::string where = "group " + std::to_string(group) + " piece " +
                                          std::to_string(index) + " face " + std::to_string(f + 1);
                if (!ExpectFace(log, next, piece, faces[f], where)) return log.size();
                next += 5;
            }
        }
    }
    EXPECT_STREQ(log[next].name, "glEnd");
    EXPECT_STREQ(log[next + 1].name, "glEndList");
    return next + 2;
}

ExpectedCall Expect(const char* name, std::vector<std::int64_t> ints, std::vector<float> floats,
                    std::vector<double> doubles) {
    ExpectedCall call;
    call.name = name;
    call.ints = std::move(ints);
    call.floats = std::move(floats);
    call.doubles = std::move(doubles);
    return call;
}

// An empty title would go unchecked, since Matches takes empty text as no demand.
ExpectedCall ExpectTitle(const std::string& title) {
    ExpectedCall call = Expect("glutCreateWindow");
    call.text = title;
    return call;
}

namespace {

::testing::AssertionResult Matches(const glfake::Call& actual, const ExpectedCall& expected) {
    if (actual.name != expected.name) return ::testing::AssertionFailure() << "the call is " << actual.name;
    // Expected integers may be fewer than the call's: the ones given must match from the first on,
    // and further ones are ignored. Floats and doubles are stricter, as their counts must be
    // equal.
    if (expected.ints.size() > static_cast<std::size_t>(actual.intCount))
        return ::testing::AssertionFailure() << "it has " << actual.intCount << " integer arguments";
    for (std::size_t i = 0; i < expected.ints.size(); ++i)
        if (actual.ints[i] != expected.ints[i])
            return ::testing::AssertionFailure() << "integer argument " << i << " is " << actual.ints[i]
                                                 << " where " << expected.ints[i] << " was expected";
    if (expected.floats.size() != static_cast<std::size_t>(actual.floatCount))
        return ::testing::AssertionFailure() << "it has " << actual.floatCount << " float arguments";
    for (std::size_t i = 0; i < expected.floats.size(); ++i) {
        const ::testing::AssertionResult same = SameFloat(AsFloat(actual.floats[i]), expected.floats[i]);
        if (!same) return ::testing::AssertionFailure() << "float argument " << i << ": " << same.message();
    }
    if (expected.doubles.size() != static_cast<std::size_t>(actual.doubleCount))
        return ::testing::AssertionFailure() << "it has " << actual.doubleCount << " double arguments";
    for (std::size_t i = 0; i < expected.doubles.size(); ++i)
        if (actual.doubles[i] != glfake::Bits(expected.doubles[i]))
            return ::testing::AssertionFailure() << "double argument " << i << " differs from "
                                                 << testing::PrintToString(expected.doubles[i]);
    if (!expected.text.empty() && actual.text != expected.text)
        return ::testing::AssertionFailure() << "its text is \"" << actual.text << "\"";
    // Null stands for no demand, so an expectation that leaves the callback out accepts whichever
    // function was registered.
    if (expected.callback != nullptr && actual.callback != expected.callback)
        return ::testing::AssertionFailure() << "it registers another function";
    return ::testing::AssertionSuccess();
}

}  // namespace

std::size_t ExpectCalls(const std::vector<glfake::Call>& log, std::size_t at,
                        const std::vector<ExpectedCall>& calls) {
    // A mismatch is reported and still uses up one logged call, so a single wrong call does not
    // shift those behind it. A log that runs out ends the check, as there is nothing left to
    // compare.
    for (const ExpectedCall& call : calls) {
        if (at >= log.size()) {
            ADD_FAILURE() << "the log ends at " << at << " where " << call.name << " was expected";
            return at;
        }
        EXPECT_TRUE(Matches(log[at], call)) << "call " << at << ", expected " << call.name;
        ++at;
    }
    return at;
}

int CountCalls(const std::vector<glfake::Call>& log, const char* name) {
    int count = 0;
    for (const glfake::Call& call : log) count += CallIs(call, name) ? 1 : 0;
    return count;
}

std::vector<ExpectedCall> WindowAndRenderStateCalls(int argc, char** argv) {
    // The order is part of the check. GLUT must be initialised before it makes a window, and the
    // window brings the OpenGL context that glEnable and the calls after it act on. argv is
    // compared by address, so the program has to hand on the same array.
    return {
        Expect("glutInit", {argc, glfake::Address(argv)}),
        Expect("glutInitDisplayMode", {18}),  // RGBA 0, double 2, depth 16
        Expect("glutInitWindowSize", {800, 600}),
        ExpectTitle(WindowTitle()),
        Expect("glEnable", {GL_DEPTH_TEST}),
        Expect("glClearColor", {}, {0.1f, 0.1f, 0.1f, 0.0f}),
        Expect("glEnable", {GL_POINT_SMOOTH}),
        Expect("glEnable", {GL_BLEND}),
        Expect("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}),
        Expect("glPolygonMode", {GL_FRONT_AND_BACK, GL_FILL}),
    };
}

std::vector<ExpectedCall> MainLoopCalls(void (*keyboard)(unsigned char, int, int)) {
    // Display is registered for redraws and for idle time, so it is called again whenever no event
    // is waiting. glutMainLoop stands last, as it takes over control and the callbacks must be in
    // place by then.
    return {
        ExpectCallback("glutDisplayFunc", &Display),
        ExpectCallback("glutReshapeFunc", &Reshape),
        ExpectCallback("glutKeyboardFunc", keyboard),
        ExpectCallback("glutIdleFunc", &Display),
        Expect("glutMainLoop"),
    };
}

::testing::AssertionResult SameView(const ViewAnimation& actual, const ViewAnimation& expected) {
    const struct {
        const char* name;
        bool actual, expected;
    } switches[] = {
        {"cameraRotation", actual.cameraRotation, expected.cameraRotation},
        {"bobbing", actual.bobbing, expected.bobbing},
        {"axisSwing", actual.axisSwing, expected.axisSwing},
    };
    for (const auto& s : switches)
        if (s.actual != s.expected)
            return ::testing::AssertionFailure()
                   << s.name << " is " << s.actual << " where " << s.expected << " was expected";
    // No tolerance: an expected value must be reached by the same single-precision steps as the
    // actual one.
    const struct {
        const char* name;
        float actual, expected;
    } values[] = {
        {"bob", actual.bob, expected.bob},
        {"bobStep", actual.bobStep, expected.bobStep},
        {"axisK", actual.axisK, expected.axisK},
        {"axisKStep", actual.axisKStep, expected.axisKStep},
        {"cameraAngle", actual.cameraAngle, expected.cameraAngle},
    };
    for (const auto& v : values)
        if (glfake::Bits(v.actual) != glfake::Bits(v.expected))
            return ::testing::AssertionFailure()
                   << v.name << " is " << Hex(v.actual) << " where " << Hex(v.expected) << " was expected";
    return ::testing::AssertionSuccess();
}

namespace {

// Runs the function with standard output's descriptor on fd; what stdio holds
// is flushed on either side, so that nothing lands in the wrong place.
void WithStdoutOn(int fd, const std::function<void()>& run) {
    // Text buffered before the run belongs to the old output; without this flush it would be
    // written to fd.
    std::fflush(stdout);
    const int saved = dup(1);
    dup2(fd, 1);
    run();
    // Sends out what run left in stdio's buffer while 1 still leads to fd; after the switch it
    // would reach the real output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
}

// A file of this process's own in the temporary folder. Not std::tmpfile():
// the Windows C library makes that in the drive's root under a name that two
// test processes running at once can both pick (seen under Wine, where the
// second one's tmpfile() then fails); the process ID keeps the names apart.
std::filesystem::path OwnTemporaryFile() {
    // Tells apart the files of one process: their names end in -0, -1 and so on.
    static int made = 0;
    return std::filesystem::temp_directory_path() /
           ("quorvel-stdout-" + std::to_string(getpid()) + "-" + std::to_string(made++));
}

}  // namespace

std::string CaptureStdout(const std::function<void()>& run) {
    const std::filesystem::path path = OwnTemporaryFile();
    std::FILE* file = std::fopen(path.string().c_str(), "w+b");
    if (file == nullptr) {
        ADD_FAILURE() << "no temporary file " << path.string();
        return {};
    }
    WithStdoutOn(fileno(file), run);
    std::string text;
    // The duplicated descriptor shares its position with file, which therefore stands at the end
    // of what run wrote; reading must begin at the start.
    std::rewind(file);
    char chunk[4096];
    // A read of 0 bytes ends the loop. Appending by length keeps zero bytes that occur in the
    // output.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    // Closed before the removal, since Windows does not remove a file held open this way.
    std::fclose(file);
    std::filesystem::remove(path);
    return text;
}

void DiscardStdout(const std::function<void()>& run) {
    // Opened for writing alone, as the text is thrown away and never read back.
    const int sink = open("/dev/null", O_WRONLY);
    WithStdoutOn(sink, run);
    close(sink);
}
