// A cross build's window under qemu against this machine's build at the
// same frames, each program paused there by its own build's frame counter
// (the run's --frame-counter for the cross build's): the same Mesa renderer
// draws both, so every pixel must agree. Both run on the Gallium driver of
// the test's GALLIUM_DRIVER, which they inherit (the qemu-ARCHITECTURE
// registrations name one per architecture; Mesa's default, llvmpipe, where
// they do not).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop.h"
#include "e2e_support.h"
#include "paused_frames.h"
#include "run_settings.h"

namespace {

const std::vector<PausedFrame> kPausedAt = {{40, {}}, {150, {}}};
const std::size_t kFrames = kPausedAt.size();

PausedRun CaptureFrames(std::vector<std::string> command, const Launch::Environment& environment) {
    Desktop desktop;
    return CaptureFrames(desktop.probe, std::move(command), environment, kPausedAt);
}

// Where pixels differ: how many lie on an edge of the expected picture (a
// pixel beside one of another colour), and the largest difference of one
// colour channel, which tell a renderer's rounding at the pieces' edges from
// a figure drawn otherwise.
std::string WhereTheyDiffer(const Capture& actual, const Capture& expected) {
    if (actual.pixels.size() != expected.pixels.size()) return "sizes differ";
    std::size_t onEdges = 0;
    int largest = 0;
    const auto at = [&](int x, int y) { return expected.pixels[static_cast<std::size_t>(y) * expected.width + x]; };
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * expected.width + x;
            if (actual.pixels[i] == expected.pixels[i]) continue;
            const bool edge = (x > 0 && at(x - 1, y) != at(x, y)) || (x + 1 < expected.width && at(x + 1, y) != at(x, y)) ||
                              (y > 0 && at(x, y - 1) != at(x, y)) || (y + 1 < expected.height && at(x, y + 1) != at(x, y));
            onEdges += edge;
            const Rgb a = Unpack(actual.pixels[i]), e = Unpack(expected.pixels[i]);
            largest = std::max({largest, std::abs(a.red - e.red), std::abs(a.green - e.green), std::abs(a.blue - e.blue)});
        }
    }
    return std::to_string(onEdges) + " of them on an edge of this machine's picture, channels differing by up to " +
           std::to_string(largest);
}

struct ProgramPair {
    const char* name;
    const char* native;
    std::string (*emulated)();
};

void PrintTo(const ProgramPair& pair, std::ostream* out) { *out << pair.name; }

// This build's program, and the run's.
const ProgramPair kPairs[] = {{"Viewer", QUORVEL_VIEWER_PATH, ViewerPath}, {"Trace", QUORVEL_TRACE_PATH, TracePath}};

struct SameFramesAsThisMachine : ::testing::TestWithParam<ProgramPair> {};

TEST_P(SameFramesAsThisMachine, WindowAtFrames40And150IsIdenticalAndEscapeEndsBoth) {
    const RunSettings& run = ThisRun();
    if (run.runner.empty() || run.frameCounter.empty())
        GTEST_SKIP() << "a case of the runs of an emulated build's programs (a runner and --frame-counter)";
    const PausedRun native = CaptureFrames({GetParam().native}, {{"QUORVEL_PAUSE_AT", PauseList(kPausedAt)},
                                                                 {"LD_PRELOAD", QUORVEL_FRAME_COUNTER}});
    // Handed to the emulated program alone: this machine's shell that starts
    // qemu could not load an ARM library. qemu hands the rest of its
    // environment on.
    const PausedRun emulated =
        CaptureFrames(CommandFor(GetParam().emulated()),
                      {{"QUORVEL_PAUSE_AT", PauseList(kPausedAt)}, {"QEMU_SET_ENV", "LD_PRELOAD=" + run.frameCounter}});
    ASSERT_EQ(native.frames.size(), kFrames) << native.errors;
    ASSERT_EQ(emulated.frames.size(), kFrames) << emulated.errors;

    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(kPausedAt[frame].frame));
        const Capture& expected = native.frames[frame];
        const Capture& actual = emulated.frames[frame];
        EXPECT_EQ(std::make_pair(actual.width, actual.height), std::make_pair(expected.width, expected.height));
        EXPECT_EQ(DifferingPixels(actual, expected), 0u)
            << "of " << expected.pixels.size() << " pixels, " << WhereTheyDiffer(actual, expected);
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
