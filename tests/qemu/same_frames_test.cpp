// A cross build's window under qemu against this machine's build at the
// same frames, each program paused there by its own build's frame counter:
// the same Mesa renderer draws both, so every pixel must agree.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "e2e_support.h"

namespace {

constexpr int kPausedAt[] = {40, 150};
constexpr int kFrames = static_cast<int>(std::size(kPausedAt));

// The frame counter's QUORVEL_PAUSE_AT: "40,150".
std::string PauseList() {
    std::string list;
    for (const int frame : kPausedAt) list += (list.empty() ? "" : ",") + std::to_string(frame);
    return list;
}

// True once the process is stopped (state T in /proc), false if it ended or
// the polls ran out first.
bool WaitUntilStopped(ChildProcess& child, int tries) {
    const std::string stat = "/proc/" + std::to_string(child.pid) + "/stat";
    return PollUntil(
               [&] {
                   if (!child.Running()) return true;
                   const std::string text = ReadFile(stat);
                   // The state follows the command name, which is in parentheses.
                   const std::size_t close = text.rfind(')');
                   return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
               },
               tries) &&
           child.Running();
}

// What one run showed: the window at each paused frame, and how it ended.
struct PausedRun {
    std::vector<Capture> frames;
    std::optional<Ending> ending;
    std::string errors;
};

PausedRun CaptureFrames(const std::string& program, const Launch::Environment& environment) {
    Desktop desktop;
    RunningProgram running({program}, environment);
    PausedRun run;
    const auto window = desktop.probe.WaitForWindow(WindowTitle(), kWindowTries);
    for (int frame = 0; window && frame < kFrames; ++frame) {
        if (!WaitUntilStopped(running.child, kEndTries)) break;
        run.frames.push_back(desktop.probe.Grab(*window));
        kill(running.child.pid, SIGCONT);
    }
    if (window) desktop.probe.SendKey(*window, XK_Escape);
    run.ending = running.child.WaitForEnd(kEndTries);
    run.errors = running.Errors();
    return run;
}

std::size_t DifferingPixels(const Capture& a, const Capture& b) {
    if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return differing;
}

struct ProgramPair {
    const char* name;
    const char* native;
    std::string (*emulated)();
};

void PrintTo(const ProgramPair& pair, std::ostream* out) { *out << pair.name; }

const ProgramPair kPairs[] = {{"Viewer", QUORVEL_NATIVE_VIEWER_PATH, ViewerPath},
                              {"Trace", QUORVEL_NATIVE_TRACE_PATH, TracePath}};

struct SameFramesAsThisMachine : ::testing::TestWithParam<ProgramPair> {};

TEST_P(SameFramesAsThisMachine, WindowAtFrames40And150IsIdenticalAndEscapeEndsBoth) {
    const PausedRun native = CaptureFrames(GetParam().native, {{"QUORVEL_PAUSE_AT", PauseList()},
                                                        {"LD_PRELOAD", QUORVEL_NATIVE_FRAME_COUNTER}});
    // Handed to the emulated program alone: this machine's shell that starts
    // qemu could not load an ARM library.
    const PausedRun emulated = CaptureFrames(GetParam().emulated(), {{"QUORVEL_PAUSE_AT", PauseList()},
                                                              {"QEMU_SET_ENV", std::string("LD_PRELOAD=") +
                                                                                   QUORVEL_EMULATED_FRAME_COUNTER}});
    ASSERT_EQ(native.frames.size(), std::size_t{kFrames}) << native.errors;
    ASSERT_EQ(emulated.frames.size(), std::size_t{kFrames}) << emulated.errors;

    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(kPausedAt[frame]));
        const Capture& expected = native.frames[frame];
        const Capture& actual = emulated.frames[frame];
        EXPECT_EQ(std::make_pair(actual.width, actual.height), std::make_pair(expected.width, expected.height));
        EXPECT_EQ(DifferingPixels(actual, expected), 0u) << "of " << expected.pixels.size() << " pixels";
        // A figure, not an empty or stale window, is what agrees.
        EXPECT_GT(Classify(actual).faces, 800u * 600u / 50);
    }
    EXPECT_GT(DifferingPixels(native.frames[0], native.frames[1]), 0u) << "frames 40 and 150 look the same";

    for (const PausedRun* run : {&native, &emulated}) {
        ASSERT_TRUE(run->ending) << "Escape did not end the program";
        EXPECT_TRUE(run->ending->exited) << "killed by signal " << run->ending->status;
        EXPECT_EQ(run->ending->status, 0) << run->errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SameFramesAsThisMachine, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
