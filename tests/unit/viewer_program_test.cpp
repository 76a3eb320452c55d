// The viewer program: start-up, the frame and its view animation, reshape,
// the keys and the banner.
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "program.h"
#include "shell.h"
#include "support.h"

namespace {

using glfake::Log;

// Writable arrays, because a string literal does not convert to the char* that an argument vector
// holds.
char programName[] = "quorvel";
char argument[] = "--some-toolkit-option";
// Shaped like the vector main receives: two arguments, then a null that the count of 2 passed to
// Init leaves out.
char* arguments[] = {programName, argument, nullptr};

const std::string kBanner = ExpectedBanner();

class Viewer : public CleanStart {
protected:
    // The switch goes on after the common reset, so the compile inside Init also turns the marked
    // pieces.
    void SetUp() override {
        CleanStart::SetUp();
        modelRotation = true;
    }

    // Start-up as the program makes it, with its banner discarded.
    void Start() {
        // Init has compiled one list by now, so a test that calls this begins with a named list
        // and pieces one step on. Clearing the log lets it count calls from index 0.
        DiscardStdout([] { Init(2, arguments); });
        glfake::ClearLog();
    }
};

// Each check starts at the index where the one before it ended, so the groups must follow one
// another without a gap. The final comparison with the size of the log rules out extra calls at
// the end.
TEST_F(Viewer, InitMakesItsCallsInOrderAndPrintsTheBannerOnce) {
    // Must come before Init: the checks at the end read the output count stored with each logged
    // call.
    glfake::TrackOutput(true);
    const std::string printed = CaptureStdout([] { Init(2, arguments); });
    EXPECT_EQ(printed, kBanner);
    const auto& log = Log();
    std::size_t next = ExpectCalls(log, 0, WindowAndRenderStateCalls(2, arguments));
    next = ExpectCalls(log, next, {Expect("glGenLists", {1})});
    // The first compile records the assembled figure: the scene was built first.
    next = ExpectCompileRecorded(log, next, glfake::kDefaultListName, AssembledFigure());
    next = ExpectCalls(log, next, MainLoopCalls(&Keyboard));
    EXPECT_EQ(next, log.size());
    // Nothing is printed while the window and the render state are set up,
    // and the whole banner is out before the main loop starts.
    const std::size_t windowAndState = WindowAndRenderStateCalls(2, arguments).size();
    // Stops the test here if the log is too short, as the loop below would otherwise index past
    // its end.
    ASSERT_GE(log.size(), windowAndState);
    for (std::size_t i = 0; i < windowAndState; ++i) EXPECT_EQ(log[i].outputBytes, 0) << "at " << log[i].name;
    EXPECT_EQ(log.back().outputBytes, static_cast<long>(kBanner.size()));
}

// The step inside a compile turns only pieces already marked. Were the marking done after the
// first compile, the flags would still be right but no piece would have left its assembled place.
TEST_F(Viewer, InitMarksBeforeTheFirstCompileSoTheRevolvingPiecesMoveOnce) {
    Start();
    const Figure assembled = AssembledFigure();
    for (int group = 0; group < kGroups; ++group)
        for (int index = 0; index < kPiecesPerGroup; ++index) {
            const bool chosen = IsRevolvingNo(index);
            const Piece& piece = pieces[group][index];
            EXPECT_EQ(piece.revolving, chosen) << "group " << group << " piece " << index;
            const bool moved = !SameVertex(piece.vertex[0], At(assembled, group, index).vertex[0]);
            EXPECT_EQ(moved, chosen) << "group " << group << " piece " << index;
        }
}

TEST_F(Viewer, DisplayMakesItsCallsInOrder) {
    Start();
    // Copied before the frame, because Display compiles a new list and that compile moves the
    // pieces after recording them.
    const Figure before = CopyPieces();
    EXPECT_EQ(CaptureStdout(Display), "") << "the banner is the only console output";
    // The view steps before it is drawn, so the first frame already shows 1.21 and 0.099 rather
    // than the starting 1.2 and 0.1. The sums are made in float to give the same rounding as the
    // program's.
    const float axisK = 1.2f + 0.01f, bob = 0.1f - 0.001f;
    const auto& log = Log();
    std::size_t next = ExpectCalls(log, 0,
                                   {
                                       Expect("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}),
                                       Expect("glLoadIdentity"),
                                       Expect("glTranslatef", {}, {0, 0, -5}),
                                       Expect("glRotatef", {}, {2, axisK, axisK, axisK}),
                                       Expect("glTranslatef", {}, {0, -bob, 0}),
                                       Expect("glTranslatef", {}, {0, -1.2f, 0}),
                                       Expect("glPushMatrix"),
                                       Expect("glCallList", {glfake::kDefaultListName}),
                                       Expect("glPopMatrix"),
                                       Expect("glFlush"),
                                   });
    // The compile comes after glCallList: this frame replays the old list, and the vertices
    // recorded here are first seen in the next one.
    next = ExpectCompileRecorded(log, next, glfake::kDefaultListName, before);
    next = ExpectCalls(log, next, {Expect("glutSwapBuffers")});
    EXPECT_EQ(next, log.size());
}

// The view animation worked out here from its rule and its starting values:
// single-precision accumulators, bounds 1.5 and 0.8 compared in double
// precision, every switch on.
std::vector<ViewAnimation> ReferenceFrames(int count) {
    // Entry 0 holds the starting values and entry i the view after frame i, so the result has
    // count + 1 entries.
    ViewAnimation f;
    f.cameraAngle = 0.0f;
    f.axisK = 1.2f;
    f.axisKStep = 0.01f;
    f.bob = 0.1f;
    f.bobStep = 0.001f;
    std::vector<ViewAnimation> frames{f};
    for (int i = 1; i <= count; ++i) {
        f.cameraAngle = f.cameraAngle + 2;
        f.axisK = f.axisK + f.axisKStep;
        // The bound is tested after the addition, so a reversal acts from the next frame on. Frame
        // 31 reaches about 1.51 and flips the step; frame 32 is back just under 1.5 and does not
        // flip it again.
        if (static_cast<double>(f.axisK) >= 1.5 || static_cast<double>(f.axisK) <= 0.8)
            f.axisKStep = -f.axisKStep;
        f.bob = f.bob - f.bobStep;
        // The bob starts at 0.1, already under the lower bound, so this condition holds in every
        // frame and the step changes sign each time: 0.1, 0.099, 0.1 and so on.
        if (static_cast<double>(f.bob) >= 1.5 || static_cast<double>(f.bob) <= 0.8) f.bobStep = -f.bobStep;
        frames.push_back(f);
    }
    return frames;
}

class Animation : public Viewer {
protected:
    // Runs the frames and keeps the view after each; frames[0] is the start.
    void RunFrames(int count) {
        Start();
        frames.push_back(view);
        for (int i = 1; i <= count; ++i) {
            glfake::ClearLog();
            Display();
            frames.push_back(view);
            // Index 3 is the glRotatef, after glClear, glLoadIdentity and the first glTranslatef.
            // This relies on the log being cleared before each frame.
            rotations.push_back(Log()[3]);
        }
    }

    std::vector<ViewAnimation> frames;
    // One entry shorter than frames: rotations[i - 1] belongs to frames[i].
    std::vector<glfake::Call> rotations;  // the glRotatef of each frame, from frame 1
};

TEST_F(Animation, EveryFrameFollowsTheSinglePrecisionRule) {
    constexpr int kFrames = 400;
    RunFrames(kFrames);
    const std::vector<ViewAnimation> expected = ReferenceFrames(kFrames);
    // Stops at the first frame that differs, since each value builds on the last and later frames
    // would mostly repeat the same failure.
    for (int i = 0; i <= kFrames; ++i) ASSERT_TRUE(SameView(frames[i], expected[i])) << "frame " << i;
    for (int i = 1; i <= kFrames; ++i) {
        const ViewAnimation& f = expected[i];
        // Compared as bit patterns, so a difference in the last place counts. Matching the stepped
        // values also shows that the view advances before the rotation is issued.
        ASSERT_EQ(rotations[i - 1].floats[0], glfake::Bits(f.cameraAngle)) << "frame " << i;
        ASSERT_EQ(rotations[i - 1].floats[1], glfake::Bits(f.axisK)) << "frame " << i;
    }
}

// One swing takes 72 frames, from 1.51 at frame 31 down to 0.79 at frame 103, and a full period is
// two swings. Both ends lie one step beyond their bounds.
TEST_F(Animation, AxisSwingsBetween079And151Every144Frames) {
    RunFrames(600);
    EXPECT_EQ(frames[1].axisK, 1.2f + 0.01f);
    // Thirty single-precision additions of 0.01 fall just short of 1.5.
    EXPECT_LT(static_cast<double>(frames[30].axisK), 1.5);
    EXPECT_GT(frames[30].axisK, 1.4999f);
    EXPECT_GT(frames[30].axisKStep, 0.0f);
    EXPECT_NEAR(frames[31].axisK, 1.51f, 1e-6f);
    EXPECT_LT(frames[31].axisKStep, 0.0f);
    EXPECT_NEAR(frames[103].axisK, 0.79f, 1e-6f);
    EXPECT_GT(frames[103].axisKStep, 0.0f);
    std::vector<int> reversals;
    for (int i = 1; i < static_cast<int>(frames.size()); ++i)
        if ((frames[i].axisKStep > 0) != (frames[i - 1].axisKStep > 0)) reversals.push_back(i);
    EXPECT_EQ(reversals, (std::vector<int>{31, 103, 175, 247, 319, 391, 463, 535}));
    // The period is exact to the bit, so rounding does not build up from one swing to the next.
    // Frame 0 is left out of the comparison.
    for (int i = 1; i + 144 < static_cast<int>(frames.size()); ++i)
        ASSERT_EQ(glfake::Bits(frames[i + 144].axisK), glfake::Bits(frames[i].axisK)) << "frame " << i;
}

TEST_F(Animation, BobAlternatesAndTheAngleNeverWraps) {
    RunFrames(182);
    for (int i = 1; i <= 182; ++i) {
        // Exact equality is intended: taking 0.001 away and adding it back must return to the very
        // same float. The step is already reversed when an odd frame ends, hence its negative sign
        // there.
        ASSERT_EQ(frames[i].bob, i % 2 == 1 ? 0.1f - 0.001f : 0.1f) << "frame " << i;
        ASSERT_EQ(frames[i].bobStep, i % 2 == 1 ? -0.001f : 0.001f) << "frame " << i;
    }
    EXPECT_EQ(frames[1].cameraAngle, 2.0f);
    EXPECT_EQ(frames[180].cameraAngle, 360.0f);
    EXPECT_EQ(frames[181].cameraAngle, 362.0f);
    EXPECT_EQ(frames[182].cameraAngle, 364.0f);
}

// The vertices a compile recorded, from the log of the call that made it.
std::vector<std::uint32_t> RecordedVertices(const std::vector<glfake::Call>& log) {
    std::vector<std::uint32_t> bits;
    // The name is compared as a std::string, by its text and not by its address. Keeping bit
    // patterns makes two pictures equal only if every coordinate is identical.
    for (const glfake::Call& call : log)
        if (call.name == std::string("glVertex3f"))
            bits.insert(bits.end(), call.floats.begin(), call.floats.begin() + 3);
    return bits;
}

// A frame shows the list compiled at the end of the frame before, so a
// change of modelRotation shows two frames late.
TEST_F(Viewer, RevolvingStopsAndResumesOnScreenTwoFramesAfterTheKey) {
    // Calls Init directly, because Start would clear the log that holds the first list's vertices.
    DiscardStdout([] { Init(2, arguments); });
    std::vector<std::uint32_t> shownBefore = RecordedVertices(Log());  // by frame 1
    glfake::ClearLog();
    Display();
    std::vector<std::uint32_t> list = RecordedVertices(Log());
    // From frame 2 on: r pressed before the frame, and whether the frame
    // shows another picture of the pieces than the frame before.
    const struct {
        bool pressR;
        bool picturesDiffer;
    } frames[] = {
        {false, true},                                                  // revolving
        {true, true},  {false, true},  {false, false}, {false, false},  // off: two more changes
        {true, false}, {false, false}, {false, true},  {false, true},   // on: the third frame moves
    };
    // Call the successive positions P0, P1 and so on. Frame 2 shows P1, frame 3 shows P2 and
    // records P3 without a step, and frame 4 shows P3, which then stays. Switched on before frame
    // 7, that frame records P3 again and steps, frame 8 records P4, and frame 9 is the first to
    // show it.
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        if (frames[f].pressR) Keyboard('r', 0, 0);
        glfake::ClearLog();
        Display();
        const std::vector<std::uint32_t>& shown = list;  // what glCallList replayed
        EXPECT_EQ(shown != shownBefore, frames[f].picturesDiffer) << "frame " << f + 2;
        // The order matters: shown refers to list, so it has to be copied before the next line
        // replaces the contents.
        shownBefore = shown;
        list = RecordedVertices(Log());
    }
}

TEST_F(Viewer, ReshapeSetsProjectionViewportAndPointSize) {
    // The expected point size is the width divided by 200: 640 gives 3.2 and 1 gives 0.005.
    const struct {
        int width, height;
        double aspect;
        float pointSize;
    } cases[] = {
        {800, 600, 4.0 / 3.0, 4.0f},
        {640, 480, 4.0 / 3.0, 3.2f},
        {640, 600, 640.0 / 600.0, 3.2f},
        {800, 300, 800.0 / 300.0, 4.0f},  // height alone: the point size stays
        {1, 1, 1.0, 0.005f},
        {3840, 2160, 3840.0 / 2160.0, 19.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
        glfake::ClearLog();
        Reshape(c.width, c.height);
        const std::size_t next =
            ExpectCalls(Log(), 0,
                        {
                            Expect("glMatrixMode", {GL_PROJECTION}),
                            Expect("glLoadIdentity"),
                            Expect("gluPerspective", {}, {}, {40.0, c.aspect, 0.5, 20.0}),
                            Expect("glMatrixMode", {GL_MODELVIEW}),
                            Expect("glViewport", {0, 0, c.width, c.height}),
                            Expect("glPointSize", {}, {c.pointSize}),
                        });
        EXPECT_EQ(next, Log().size());
    }
}

// The empty log shows that the size is checked before the first GL call, so not even the matrix
// mode changes. A zero height would otherwise be a divisor in the aspect ratio.
TEST_F(Viewer, ReshapeToAZeroSizeChangesNothing) {
    for (const auto& size : {std::pair<int, int>{0, 600}, {800, 0}, {0, 0}}) {
        glfake::ClearLog();
        Reshape(size.first, size.second);
        EXPECT_TRUE(Log().empty()) << size.first << " by " << size.second;
    }
}

// Tries every other byte value from both switch settings, so capital R and T are also shown to do
// nothing.
TEST_F(Viewer, OnlyRAndTChangeState) {
    Start();
    const Figure figure = CopyPieces();
    const GLuint name = sceneList;
    const ViewAnimation initial{};
    for (const bool startOn : {true, false}) {
        for (int code = 0; code < 256; ++code) {
            if (code == 27) continue;  // Escape ends the process; tested below
            SCOPED_TRACE(testing::Message()
                         << "code " << code << (startOn ? ", switches on" : ", switches off"));
            // Reset for each code, so that a failure with one key does not carry over to the next.
            view = initial;
            view.cameraRotation = startOn;
            modelRotation = startOn;
            ViewAnimation expected = view;
            bool expectedModelRotation = modelRotation;
            if (code == 'r') expectedModelRotation = !startOn;
            if (code == 't') expected.cameraRotation = !startOn;
            glfake::ClearLog();
            Keyboard(static_cast<unsigned char>(code), 123, 45);
            EXPECT_EQ(modelRotation, expectedModelRotation);
            EXPECT_TRUE(SameView(view, expected));
            EXPECT_TRUE(Log().empty()) << "a key draws nothing and posts nothing";
            // The pointer position differs from the first press, and the key must still undo
            // exactly what it did.
            Keyboard(static_cast<unsigned char>(code), 0, 0);
            EXPECT_EQ(modelRotation, startOn) << "a second press restores the switch";
            EXPECT_EQ(view.cameraRotation, startOn) << "a second press restores the switch";
        }
    }
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), figure));
    EXPECT_EQ(sceneList, name);
}

TEST_F(Viewer, EscapeEndsTheProgramWithStatusZero) {
    for (const bool on : {true, false}) {
        modelRotation = on;
        view.cameraRotation = on;
        // The key press runs in a child process, so the exit ends that process and the test
        // program goes on to the second setting.
        EXPECT_EXIT(Keyboard(27, 0, 0), ::testing::ExitedWithCode(0), "")
            << (on ? "switches on" : "switches off");
    }
}

}  // namespace
