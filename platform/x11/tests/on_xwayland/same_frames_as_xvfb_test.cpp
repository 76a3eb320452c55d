// The programs' window under Xwayland against the same build's on Xvfb at the
// same frames, with the same keys pressed at the same frames: the same Mesa
// renderer draws both, so every pixel must agree. Runs on Xvfb with fewer
// keys show that each key changed the picture.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "desktop.h"
#include "e2e_support.h"
#include "paused_frames.h"
#include "xwd_picture.h"

namespace {

// Frames 40, 80 and 121, with the program's first key pressed at 40 and its
// second at 80, or only as many of them as asked for. The tracing build's
// bob flips its direction every frame, so its m shows after an odd number of
// frames.
std::vector<PausedFrame> PausedFrames(const Program& program, std::size_t keys) {
    std::vector<PausedFrame> frames = {{40, {}}, {80, {}}, {121, {}}};
    for (std::size_t key = 0; key < keys; ++key) frames[key].keysAfter = {program.pictureKeys[key]};
    return frames;
}

// The frame counter preloaded after what every program of this build preloads.
Launch::Environment PausedAt(const std::vector<PausedFrame>& frames) {
    const std::string preload = std::string(QUORVEL_PRELOAD);
    return {{"QUORVEL_PAUSE_AT", PauseList(frames)},
            {"LD_PRELOAD", (preload.empty() ? "" : preload + ":") + QUORVEL_FRAME_COUNTER}};
}

PausedRun RunWithKeys(DesktopServer server, const Program& program, std::size_t keys) {
    Desktop desktop(server);
    const std::vector<PausedFrame> frames = PausedFrames(program, keys);
    return CaptureFrames(desktop.probe, CommandFor(program.path()), PausedAt(frames), frames, GrabWithXwd);
}

void ExpectEndedWithEscape(const PausedRun& run) {
    ASSERT_TRUE(run.ending) << "Escape did not end the program";
    EXPECT_TRUE(run.ending->exited) << "killed by signal " << run.ending->status;
    EXPECT_EQ(run.ending->status, 0) << run.errors;
}

struct SameFramesAsXvfb : ::testing::TestWithParam<Program> {};

TEST_P(SameFramesAsXvfb, WindowAtFrames40To121WithTwoKeysIsXvfbsAndEscapeEndsIt) {
    const Program& program = GetParam();
    const PausedRun xwayland = RunWithKeys(DesktopServer::Xwayland, program, 2);
    const PausedRun xvfb = RunWithKeys(DesktopServer::Xvfb, program, 2);
    const PausedRun xvfbFirstKey = RunWithKeys(DesktopServer::Xvfb, program, 1);
    const PausedRun xvfbNoKey = RunWithKeys(DesktopServer::Xvfb, program, 0);
    for (const PausedRun* run : {&xwayland, &xvfb, &xvfbFirstKey, &xvfbNoKey}) {
        ASSERT_EQ(run->frames.size(), 3u) << run->errors;
        ExpectEndedWithEscape(*run);
    }

    for (std::size_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(PausedFrames(program, 0)[frame].frame));
        // The whole window under Xwayland; on Xvfb, with no window manager,
        // the toolkit's window stands at (-1, -1), its top row and left
        // column off the screen.
        EXPECT_EQ(std::make_tuple(xwayland.frames[frame].width, xwayland.frames[frame].height), std::make_tuple(800, 600));
        const Capture expected = CommonPart(xvfb.frames[frame], xwayland.frames[frame]);
        const Capture actual = CommonPart(xwayland.frames[frame], xvfb.frames[frame]);
        EXPECT_GE(expected.width, 799);
        EXPECT_GE(expected.height, 599);
        EXPECT_EQ(DifferingPixels(actual, expected), 0u) << "of " << expected.pixels.size() << " pixels";
        // A figure, not an empty or stale window, is what agrees.
        EXPECT_GT(Classify(actual).faces, 800u * 600u / 50);
    }
    // Each key changed the picture by the next paused frame.
    EXPECT_GT(DifferingPixels(xvfb.frames[1], xvfbNoKey.frames[1]), 0u) << "the first key changed nothing";
    EXPECT_GT(DifferingPixels(xvfb.frames[2], xvfbFirstKey.frames[2]), 0u) << "the second key changed nothing";
}

INSTANTIATE_TEST_SUITE_P(Programs, SameFramesAsXvfb, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
