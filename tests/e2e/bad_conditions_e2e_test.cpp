// Both built programs under conditions a user can bring about: no X display
// to talk to, standard output that takes nothing, and window sizes far from
// the usual one.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "desktop.h"
#include "e2e_support.h"

namespace {

// Xvfb -displayfd takes the lowest free number, so the parallel tests never
// come near this one.
constexpr const char* kDisplayWithoutServer = ":4711";

struct MissingDisplayCase {
    const char* name;
    std::optional<std::string> display;  // empty: DISPLAY unset
};

const MissingDisplayCase kMissingDisplays[] = {{"Unset", std::nullopt}, {"NoServer", kDisplayWithoutServer}};

void PrintTo(const MissingDisplayCase& missing, std::ostream* out) { *out << missing.name; }

struct WithoutDisplay : ::testing::TestWithParam<std::tuple<Program, MissingDisplayCase>> {};

TEST_P(WithoutDisplay, ReportsTheToolkitErrorAndFailsWithoutCrash) {
    const auto& [program, missing] = GetParam();
    if (missing.display) {
        Display* answering = XOpenDisplay(missing.display->c_str());
        if (answering != nullptr) XCloseDisplay(answering);
        ASSERT_EQ(answering, nullptr) << "an X server answers on " << *missing.display;
    }

    RunningProgram run(CommandFor(program.path()), {{"DISPLAY", missing.display}});
    const auto ending = run.child.WaitForEnd(EndTries());
    ASSERT_TRUE(ending) << "still running without a display";
    ASSERT_TRUE(ending->exited) << "killed by signal " << ending->status << "\n" << run.Errors();
    EXPECT_NE(ending->status, 0);

    const std::string errors = run.Errors();
    EXPECT_NE(errors.find("failed to open display"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(ReadFile(run.out).find("Title:"), std::string::npos) << "the banner needs the window first";
}

INSTANTIATE_TEST_SUITE_P(Programs, WithoutDisplay,
                         ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::ValuesIn(kMissingDisplays)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A device that fails every write with "no space left": output is lost, but
// the window goes on showing frames until Escape.
constexpr const char* kFullDevice = "/dev/full";

struct OutputToFullDevice : ::testing::TestWithParam<Program> {
    Desktop desktop;
};

TEST_P(OutputToFullDevice, KeepsDrawingAndEndsOnEscape) {
    if (!std::filesystem::exists(kFullDevice)) GTEST_SKIP() << kFullDevice << " is missing";
    ScratchDirectory scratch;
    Launch launch;
    launch.command = CommandFor(GetParam().path());
    launch.stdoutFile = kFullDevice;
    launch.stderrFile = scratch.path / "stderr";
    ChildProcess run(launch);

    const auto window = desktop.probe.WaitForWindow(WindowTitle(), WindowTries());
    ASSERT_TRUE(window) << ReadFile(launch.stderrFile);
    EXPECT_EQ(CountPictureChanges(desktop.probe, *window, 5, FrameTries()), 5);
    ASSERT_TRUE(run.Running()) << ReadFile(launch.stderrFile);

    desktop.probe.SendKey(*window, XK_Escape);
    const auto ending = run.WaitForEnd(EndTries());
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited) << "killed by signal " << ending->status;
    EXPECT_EQ(ending->status, 0) << ReadFile(launch.stderrFile);
}

INSTANTIATE_TEST_SUITE_P(Programs, OutputToFullDevice, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen holds the largest size whole, so that its pixels can be read.
constexpr const char* kLargeScreen = "3840x2160x24";

struct Resized : ::testing::TestWithParam<Program> {
    Desktop desktop{kLargeScreen};
    RunningProgram run{CommandFor(GetParam().path())};
};

// Frames are still drawn after each size: the picture keeps changing (a
// single pixel may not, so that size is judged by what follows it), and the
// tracing build's blocks keep coming. The blocks are counted from the
// resize on, so the frames that change the picture count among them: at the
// huge size each frame is costly to draw under emulation.
TEST_P(Resized, KeepsDrawingAtTinyAndHugeSizesAndBack) {
    const auto window = desktop.probe.WaitForWindow(WindowTitle(), WindowTries());
    ASSERT_TRUE(window) << run.Errors();
    const bool traced = GetParam().path == TracePath;

    struct Step {
        int width, height;
    };
    for (const Step step : {Step{1, 1}, Step{3840, 2160}, Step{1, 1}, Step{800, 600}}) {
        SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height));
        ASSERT_TRUE(desktop.probe.Resize(*window, step.width, step.height));
        const std::size_t blocksBefore = traced ? ReadTrace(ReadFile(run.out)).wholeBlocks : 0;
        if (step.width > 1) {
            EXPECT_EQ(CountPictureChanges(desktop.probe, *window, 2, FrameTries()), 2);
        }
        if (traced) {
            const TraceReading reading = WaitForTraceBlocks(run.out, blocksBefore + 5, FrameTries());
            EXPECT_GE(reading.wholeBlocks, blocksBefore + 5) << Describe(reading, ReadFile(run.out));
        }
        ASSERT_TRUE(run.child.Running()) << run.Errors();
    }

    const Palette palette = Classify(desktop.probe.Grab(*window));
    EXPECT_GT(palette.faces, 800u * 600u / 50);
    EXPECT_GE(palette.distinctFaces, 3);

    desktop.probe.SendKey(*window, XK_Escape);
    const auto ending = run.child.WaitForEnd(EndTries());
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited) << "killed by signal " << ending->status;
    EXPECT_EQ(ending->status, 0) << run.Errors();
}

INSTANTIATE_TEST_SUITE_P(Programs, Resized, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
