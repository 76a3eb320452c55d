// Shared helpers of the unit tests: a clean start state, exact float
// comparison, the assembled figure as its tables give it, checks of recorded
// calls (one compile, start-up) and capture of standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "expected_output.h"
#include "gl_fake.h"
#include "piece.h"
#include "shell.h"

// A copy of all sixteen pieces, indexed group * 8 + No.
using Figure = std::vector<Piece>;

Figure CopyPieces();
void SetPieces(const Figure& figure);
const Piece& At(const Figure& figure, int group, int index);
Piece& At(Figure& figure, int group, int index);

// Taken by the test main before any test runs, when static initialisation has
// constructed the pieces and nothing has touched them since.
void TakeStartSnapshot();
const Figure& StartPieces();

// Puts back the pieces as constructed, the initial view animation, a
// sceneList of 0 and a fresh recording fake.
void RestoreStartState();

class CleanStart : public ::testing::Test {
protected:
    void SetUp() override { RestoreStartState(); }
};

constexpr float kSinFifteen = 0.258819043636322f;  // the presets' shape[2]

// The pieces chosen to revolve in each group: No 0, 1, 4 and 5.
bool IsRevolvingNo(int no);

// The figure that BuildScene leaves: the pieces as constructed with the
// vertices and colour slots of the assembly tables written in.
Figure AssembledFigure();

// Exact comparison. A value expected to be zero may be either zero, since
// a negated zero carries a minus sign; every other value must match bit for bit.
::testing::AssertionResult SameFloat(float actual, float expected);
::testing::AssertionResult SameVertex(const Vertex& actual, const Vertex& expected);
::testing::AssertionResult SameColour(const Colour& actual, const Colour& expected);

// Bit-for-bit equality of every field, for checks that nothing changed.
::testing::AssertionResult IdenticalPiece(const Piece& actual, const Piece& expected);
::testing::AssertionResult IdenticalFigure(const Figure& actual, const Figure& expected);

// The same, except that a vertex coordinate expected to be zero may carry
// either sign, for comparing with a figure worked out from the tables.
::testing::AssertionResult MatchesFigure(const Figure& actual, const Figure& expected);

// The calls from one compile that obtained its name earlier: glNewList(name,
// GL_COMPILE), glBegin(GL_QUADS), the faces of every piece of the figure in
// drawing order, glEnd, glEndList; starting at log[at]. Returns the index
// after the last call checked.
std::size_t ExpectCompileRecorded(const std::vector<glfake::Call>& log, std::size_t at, GLuint name,
                                  const Figure& figure);

// One call as a test expects it. Integer arguments are compared as far as
// they are given; floats bit for bit, except that an expected zero may carry
// either sign; doubles bit for bit.
struct ExpectedCall {
    std::string name;
    std::vector<std::int64_t> ints;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::string text;              // glutCreateWindow's title, when not empty
    void (*callback)() = nullptr;  // a glut...Func's callback, when set
};

ExpectedCall Expect(const char* name, std::vector<std::int64_t> ints = {}, std::vector<float> floats = {},
                    std::vector<double> doubles = {});
ExpectedCall ExpectTitle(const std::string& title);
template <typename Function>
ExpectedCall ExpectCallback(const char* name, Function* callback) {
    ExpectedCall call = Expect(name);
    call.callback = glfake::AsCallback(callback);
    return call;
}

// Checks that log[at] onwards holds the calls given, in order; returns the
// index after the last call checked.
std::size_t ExpectCalls(const std::vector<glfake::Call>& log, std::size_t at,
                        const std::vector<ExpectedCall>& calls);

// How many calls of that name the log holds.
int CountCalls(const std::vector<glfake::Call>& log, const char* name);

// Start-up as both programs make it: the toolkit, the 800 by 600 window with
// its title and the fixed render state.
std::vector<ExpectedCall> WindowAndRenderStateCalls(int argc, char** argv);

// The end of start-up: the callbacks registered and the main loop entered.
std::vector<ExpectedCall> MainLoopCalls(void (*keyboard)(unsigned char, int, int));

// Bit-for-bit equality of every switch and value of the view animation.
::testing::AssertionResult SameView(const ViewAnimation& actual, const ViewAnimation& expected);

// Runs the function with standard output sent to a temporary file and
// returns what it printed.
std::string CaptureStdout(const std::function<void()>& run);

// Runs the function with standard output discarded.
void DiscardStdout(const std::function<void()>& run);
