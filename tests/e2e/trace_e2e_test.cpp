// The built tracing build on real rendering: its trace on standard output
// next to its window, the keys, and a reader that goes away.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/keysym.h>
#include <csignal>
#include <unistd.h>

#include "desktop.h"
#include "e2e_support.h"

namespace {

struct TraceEndToEnd : ::testing::Test {
    Desktop desktop;
    RunningProgram trace{CommandFor(TracePath())};
};

TEST_F(TraceEndToEnd, TracesWholeFramesShowsTheFigureAndEndsOnEscape) {
    const auto window = desktop.probe.WaitForWindow(WindowTitle(), WindowTries());
    ASSERT_TRUE(window) << "a window titled \"" << window.title << "\"\n" << trace.Errors();
    EXPECT_EQ(desktop.probe.Size(*window), std::make_pair(800, 600));
    const TraceReading first = WaitForTraceBlocks(trace.out, 10, FrameTries());
    ASSERT_GE(first.wholeBlocks, 10u) << Describe(first, ReadFile(trace.out)) << "\n" << trace.Errors();

    const Palette palette = Classify(desktop.probe.Grab(*window));
    EXPECT_GT(palette.clear, 800u * 600u / 4);
    EXPECT_GT(palette.faces, 800u * 600u / 50);
    EXPECT_GE(palette.distinctFaces, 3);
    EXPECT_EQ(CountPictureChanges(desktop.probe, *window, 3, FrameTries()), 3);

    // r belongs to the viewer; here the revolving and its trace go on. The key
    // has reached the program once SendKey returns, and the program reads its
    // events before every frame, so most of these blocks follow the key.
    const std::size_t beforeKey = ReadTrace(ReadFile(trace.out)).wholeBlocks;
    desktop.probe.SendKey(*window, XK_r);
    const TraceReading afterKey = WaitForTraceBlocks(trace.out, beforeKey + 10, FrameTries());
    EXPECT_GE(afterKey.wholeBlocks, beforeKey + 10) << Describe(afterKey, ReadFile(trace.out));

    desktop.probe.SendKey(*window, XK_Escape);
    const auto ending = trace.child.WaitForEnd(EndTries());
    ASSERT_TRUE(ending) << "Escape did not end the tracing build";
    EXPECT_TRUE(ending->exited) << "killed by signal " << ending->status;
    EXPECT_EQ(ending->status, 0) << trace.Errors();

    // The whole output: the start-up lines first (so no banner before them),
    // then nothing but whole blocks, the last one complete at exit.
    const std::string output = ReadFile(trace.out);
    const TraceReading reading = ReadTrace(output);
    EXPECT_TRUE(reading.startupMatches) << Describe(reading, output);
    EXPECT_FALSE(reading.firstWrongByte) << Describe(reading, output);
    EXPECT_GE(reading.wholeBlocks, beforeKey + 10);
    EXPECT_EQ(reading.trailingBytes, 0u);
}

// Reads from the pipe until at least `bytes` have come; false on end of file.
bool ReadAtLeast(int fd, std::size_t bytes) {
    char buffer[4096];
    std::size_t total = 0;
    while (total < bytes) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        total += static_cast<std::size_t>(got);
    }
    return true;
}

struct ClosedPipeCase {
    const char* name;
    bool sigpipeIgnored;
};

void PrintTo(const ClosedPipeCase& reader, std::ostream* out) { *out << reader.name; }

struct TraceIntoClosedPipe : ::testing::TestWithParam<ClosedPipeCase> {
    Desktop desktop;
    ScratchDirectory scratch;
};

// A console tool whose reader has gone ends: by SIGPIPE, or, where its parent
// ignores that signal, by a failure exit once the write fails. It must not
// hang, go on running or crash.
TEST_P(TraceIntoClosedPipe, EndsWithoutCrashOrHang) {
    Launch launch;
    launch.command = CommandFor(TracePath());
    launch.stderrFile = scratch.path / "stderr";
    launch.stdoutToPipe = true;
    launch.ignoreSigpipe = GetParam().sigpipeIgnored;
    ChildProcess trace(launch);

    ASSERT_TRUE(ReadAtLeast(trace.readFd, TraceStartup().size() + 3 * TraceBlock().size()));
    trace.CloseReadEnd();

    const auto ending = trace.WaitForEnd(EndTries());
    ASSERT_TRUE(ending) << "still running after its reader went away";
    if (GetParam().sigpipeIgnored) {
        EXPECT_TRUE(ending->exited) << "killed by signal " << ending->status;
        EXPECT_NE(ending->status, 0);
    } else {
        const bool bySigpipe = !ending->exited && ending->status == SIGPIPE;
        const bool byFailure = ending->exited && ending->status != 0;
        EXPECT_TRUE(bySigpipe || byFailure) << (ending->exited ? "exit " : "signal ") << ending->status;
    }
    EXPECT_EQ(ReadFile(scratch.path / "stderr").find("Sanitizer"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Readers, TraceIntoClosedPipe,
                         ::testing::Values(ClosedPipeCase{"SigpipeDefault", false},
                                           ClosedPipeCase{"SigpipeIgnored", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
