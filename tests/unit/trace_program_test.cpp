// The tracing build: its revolve rule, its trace output, its start-up and
// its keys.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "program.h"
#include "shell.h"
#include "support.h"

namespace {

using glfake::Log;

char programName[] = "quorvel-trace";
char* arguments[] = {programName, nullptr};

constexpr float kIncrement = 0.083333336f;  // 1/12 degree, bits 0x3DAAAAAB

// One call of the rule worked out here: the angle grows by the increment,
// then the vertex turns about x by the whole angle, from its old coordinates.
void TurnTraced(Vertex& v, float& angle) {
    angle = angle + kIncrement;
    const float radians = angle * 0.017453292f;
    const float s = std::sin(radians), c = std::cos(radians);
    const float y = v.y, z = v.z;
    v.y = y * c + z * s;
    v.z = z * c - y * s;
}

// The figure as start-up assembles and marks it, from the assembly tables.
Figure MarkedFigure() {
    Figure figure = AssembledFigure();
    const float shape[4] = {0, 1, kSinFifteen, 0.3f};
    for (int group = 0; group < kGroups; ++group)
        for (int index = 0; index < kPiecesPerGroup; ++index) {
            Piece& piece = At(figure, group, index);
            piece.Type = group;
            for (int i = 0; i < 4; ++i) piece.shape[i] = shape[i];
            piece.revolving = IsRevolvingNo(index);
        }
    return figure;
}

// The figure after the given number of compiles.
Figure AfterCompiles(int compiles) {
    Figure figure = MarkedFigure();
    for (Piece& piece : figure) {
        if (!piece.revolving) continue;
        const int count = piece.Type == 0 ? 6 : 8;
        for (int k = 0; k < compiles; ++k)
            for (int i = 0; i < count; ++i) TurnTraced(piece.vertex[i], piece.angle[0]);
    }
    return figure;
}

int Lines(const std::string& text) {
    int lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// The angle in degrees by which a turn about x took a point from one place to another.
double DegreesTurnedAboutX(const Vertex& from, const Vertex& to) {
    const double degrees = 180.0 / 3.14159265358979323846;
    const auto angle = [](const Vertex& v) { return std::atan2(static_cast<double>(v.y), static_cast<double>(v.z)); };
    return (angle(to) - angle(from)) * degrees;
}

class Trace : public CleanStart {
protected:
    // Start-up as the program makes it, with its trace discarded.
    void SetUp() override {
        CleanStart::SetUp();
        DiscardStdout([] { Init(1, arguments); });
        glfake::ClearLog();
    }

    static void Compiles(int count) {
        DiscardStdout([count] {
            for (int i = 0; i < count; ++i) CompileSceneList();
        });
    }
};

TEST_F(Trace, FirstAndLastTurnOfTheFirstCompile) {
    const Figure marked = MarkedFigure();
    // Wedge 0, vertex 0, the first call of the run: turned by one increment.
    const Vertex wedgeBefore = At(marked, 0, 0).vertex[0];
    const float first = 0.0f + kIncrement;
    const float s1 = std::sin(first * 0.017453292f), c1 = std::cos(first * 0.017453292f);
    EXPECT_TRUE(SameVertex(pieces[0][0].vertex[0], {0, wedgeBefore.z * s1, wedgeBefore.z * c1}));
    EXPECT_NEAR(DegreesTurnedAboutX(wedgeBefore, pieces[0][0].vertex[0]), 1.0 / 12, 1e-5);

    // Corner block 5, vertex 7, the last call: turned by eight increments.
    float eighth = 0.0f;
    for (int i = 0; i < 8; ++i) eighth = eighth + kIncrement;
    const float s8 = std::sin(eighth * 0.017453292f), c8 = std::cos(eighth * 0.017453292f);
    const Vertex cornerBefore = At(marked, 1, 5).vertex[7];
    const Vertex expected = {cornerBefore.x, cornerBefore.y * c8 + cornerBefore.z * s8,
                             cornerBefore.z * c8 - cornerBefore.y * s8};
    EXPECT_TRUE(SameVertex(pieces[1][5].vertex[7], expected));
    EXPECT_NEAR(DegreesTurnedAboutX(cornerBefore, pieces[1][5].vertex[7]), 8.0 / 12, 1e-5);
}

TEST_F(Trace, RevolvingPiecesFollowTheRuleAndTheOthersStandStill) {
    int done = 1;  // start-up compiled once
    for (const int compiles : {1, 2, 3, 10, 60}) {
        SCOPED_TRACE(testing::Message() << compiles << " compiles");
        Compiles(compiles - done);
        done = compiles;
        EXPECT_TRUE(MatchesFigure(CopyPieces(), AfterCompiles(compiles)));
    }
}

TEST_F(Trace, AngleGrowsBySixIncrementsPerCompileOnAWedgeAndEightOnACorner) {
    for (int compile = 2; compile <= 5; ++compile) {
        const Figure before = CopyPieces();
        Compiles(1);
        for (const auto& kind : {std::pair<int, int>{0, 6}, {1, 8}}) {
            for (const int no : {0, 1, 4, 5}) {
                float expected = At(before, kind.first, no).angle[0];
                for (int i = 0; i < kind.second; ++i) expected = expected + kIncrement;
                EXPECT_EQ(pieces[kind.first][no].angle[0], expected)
                    << "compile " << compile << " group " << kind.first << " piece " << no;
                EXPECT_NEAR(pieces[kind.first][no].angle[0], compile * kind.second / 12.0, 1e-4);
            }
        }
    }
}

TEST_F(Trace, AVertexOnTheXAxisNeverMoves) {
    const struct {
        int group, no, vertex;
        float startAngle;
        float x;
    } cases[] = {{0, 0, 1, 0.0f, 0.6f}, {0, 5, 4, 1.0e5f, -1.0f}, {1, 4, 7, 123.25f, 0.25f}};
    for (const auto& c : cases) {
        pieces[c.group][c.no].vertex[c.vertex] = {c.x, 0, 0};
        pieces[c.group][c.no].angle[0] = c.startAngle;
    }
    Compiles(200);
    for (const auto& c : cases)
        EXPECT_TRUE(SameVertex(pieces[c.group][c.no].vertex[c.vertex], {c.x, 0, 0}))
            << "group " << c.group << " piece " << c.no << " vertex " << c.vertex;
}

TEST(TraceStartUp, PrintsSixteenMarkLinesThenOneCompileAndNoBanner) {
    RestoreStartState();
    const std::string printed = CaptureStdout([] { Init(1, arguments); });
    EXPECT_EQ(printed, TraceStartup() + TraceBlock());
    EXPECT_EQ(Lines(printed), 16 + 65);
}

TEST(TraceStartUp, MakesTheViewersCallsInOrder) {
    RestoreStartState();
    DiscardStdout([] { Init(1, arguments); });
    const auto& log = Log();
    std::size_t next = ExpectCalls(log, 0, WindowAndRenderStateCalls(1, arguments));
    next = ExpectCalls(log, next, {Expect("glGenLists", {1})});
    next = ExpectCompileRecorded(log, next, glfake::kDefaultListName, AssembledFigure());
    next = ExpectCalls(log, next, MainLoopCalls(&Keyboard));
    EXPECT_EQ(next, log.size());
}

TEST_F(Trace, EachCompileAndEachFramePrintsItsSixtyFiveLines) {
    const std::string expected = TraceBlock();
    ASSERT_EQ(Lines(expected), 65);
    EXPECT_EQ(CaptureStdout(CompileSceneList), expected);
    EXPECT_EQ(CaptureStdout(Display), expected);
    EXPECT_EQ(CaptureStdout(Display), expected);
}

// Whoever reads the trace sees whole frames: nothing of a frame reaches
// standard output while it is drawn and recorded, all of it before the swap,
// however standard output was buffered before start-up (a terminal is line
// buffered).
TEST(TraceStartUp, AFramesLinesLeaveTogetherBeforeTheSwap) {
    for (const int mode : {_IOLBF, _IONBF, _IOFBF}) {
        SCOPED_TRACE(testing::Message() << "buffering mode " << mode);
        std::fflush(stdout);
        std::setvbuf(stdout, nullptr, mode, BUFSIZ);
        RestoreStartState();
        DiscardStdout([] { Init(1, arguments); });
        glfake::ClearLog();
        glfake::TrackOutput(true);
        const std::string printed = CaptureStdout(Display);
        const auto& log = Log();
        ASSERT_FALSE(log.empty());
        ASSERT_STREQ(log.back().name, "glutSwapBuffers");
        for (std::size_t i = 0; i + 1 < log.size(); ++i) ASSERT_EQ(log[i].outputBytes, 0) << "call " << i;
        EXPECT_EQ(log.back().outputBytes, static_cast<long>(printed.size()));
        EXPECT_EQ(printed, TraceBlock());
    }
}

TEST_F(Trace, OnlyMTAndZChangeState) {
    const Figure figure = CopyPieces();
    for (const bool startOn : {true, false}) {
        for (int code = 0; code < 256; ++code) {
            if (code == 27) continue;  // Escape ends the process; tested below
            SCOPED_TRACE(testing::Message()
                         << "code " << code << (startOn ? ", switches on" : ", switches off"));
            view = ViewAnimation{};
            view.cameraRotation = view.bobbing = view.axisSwing = startOn;
            const ViewAnimation start = view;
            ViewAnimation expected = start;
            if (code == 'm') expected.bobbing = !startOn;
            if (code == 't') expected.cameraRotation = !startOn;
            if (code == 'z') expected.axisSwing = !startOn;
            glfake::ClearLog();
            const std::string printed =
                CaptureStdout([code] { Keyboard(static_cast<unsigned char>(code), 17, 4); });
            EXPECT_TRUE(SameView(view, expected));
            EXPECT_TRUE(printed.empty());
            EXPECT_TRUE(Log().empty());
            Keyboard(static_cast<unsigned char>(code), 0, 0);
            EXPECT_TRUE(SameView(view, start)) << "a second press restores the switch";
        }
    }
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), figure));
}

// Each switch holds what it drives while off and continues from there; the
// pieces revolve in every frame whatever the switches and the key r.
TEST_F(Trace, SwitchesFreezeTheViewButNotThePieces) {
    const struct {
        char key;
        float ViewAnimation::*frozen;
        float ViewAnimation::*step;  // null: a fixed step of 2
        float sign;
    } cases[] = {
        {'t', &ViewAnimation::cameraAngle, nullptr, 1},
        {'z', &ViewAnimation::axisK, &ViewAnimation::axisKStep, 1},
        {'m', &ViewAnimation::bob, &ViewAnimation::bobStep, -1},
    };
    int compiles = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        Keyboard('r', 0, 0);
        Keyboard(static_cast<unsigned char>(c.key), 0, 0);
        const ViewAnimation off = view;
        // An odd number of frames: bob would be back where it was after two.
        DiscardStdout([] {
            for (int frame = 0; frame < 3; ++frame) Display();
        });
        compiles += 3;
        EXPECT_EQ(view.*c.frozen, off.*c.frozen);
        if (c.step != nullptr) {
            EXPECT_EQ(view.*c.step, off.*c.step);
        }
        EXPECT_TRUE(MatchesFigure(CopyPieces(), AfterCompiles(compiles)));
        Keyboard(static_cast<unsigned char>(c.key), 0, 0);
        DiscardStdout(Display);
        ++compiles;
        const float step = c.step != nullptr ? off.*c.step : 2.0f;
        EXPECT_EQ(view.*c.frozen, off.*c.frozen + c.sign * step);
        Keyboard(static_cast<unsigned char>(c.key), 0, 0);  // off again for the next case
    }
    // All three off: the view stands still while the pieces go on.
    const ViewAnimation still = view;
    DiscardStdout(Display);
    EXPECT_TRUE(SameView(view, still));
    EXPECT_TRUE(MatchesFigure(CopyPieces(), AfterCompiles(compiles + 1)));
}

TEST_F(Trace, EscapeEndsTheProgramWithStatusZero) {
    for (const bool on : {true, false}) {
        view.cameraRotation = view.bobbing = view.axisSwing = on;
        EXPECT_EXIT(Keyboard(27, 0, 0), ::testing::ExitedWithCode(0), "")
            << (on ? "switches on" : "switches off");
    }
}

}  // namespace
