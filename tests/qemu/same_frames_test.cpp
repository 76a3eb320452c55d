// The arm64 build's window under qemu against this machine's build at the
// same frames, each program paused there by its own build's frame counter:
// the same Mesa renderer draws both, so every pixel must agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop.h"
#include "e2e_support.h"
#include "paused_frames.h"

namespace {

const std::vector<PausedFrame> kPausedAt = {{40, {}}, {150, {}}};
const std::size_t kFrames = kPausedAt.size();

PausedRun CaptureFrames(const std::string& program, const Launch::Environment& environment) {
    Desktop desktop;
    return CaptureFrames(desktop.probe, program, environment, kPausedAt);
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
    const PausedRun native = CaptureFrames(GetParam().native, {{"QUORVEL_PAUSE_AT", PauseList(kPausedAt)},
                                                        {"LD_PRELOAD", QUORVEL_NATIVE_FRAME_COUNTER}});
    // Handed to the emulated program alone: this machine's shell that starts
    // qemu could not load an arm64 library.
    const PausedRun emulated = CaptureFrames(GetParam().emulated(), {{"QUORVEL_PAUSE_AT", PauseList(kPausedAt)},
                                                              {"QEMU_SET_ENV", std::string("LD_PRELOAD=") +
                                                                                   QUORVEL_ARM64_FRAME_COUNTER}});
    ASSERT_EQ(native.frames.size(), kFrames) << native.errors;
    ASSERT_EQ(emulated.frames.size(), kFrames) << emulated.errors;

    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(kPausedAt[frame].frame));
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
