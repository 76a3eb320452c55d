// A program's window at set frames: the program is preloaded with the frame
// counter, which stops it after each of those frames until it is continued,
// and the window is captured while it stands still.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "x11_probe.h"

// A frame to stop at and the keys to press there, which the program reads
// before it draws the next frame.
struct PausedFrame {
    int frame;
    std::vector<unsigned long> keysAfter;  // keysyms
};

// The frame counter's QUORVEL_PAUSE_AT: "40,150".
std::string PauseList(const std::vector<PausedFrame>& frames);

// True once the process is stopped (state T in /proc), false if it ended or
// the polls ran out first.
bool WaitUntilStopped(ChildProcess& child, int tries);

// What one run showed: the window at each paused frame, and how it ended.
struct PausedRun {
    std::vector<Capture> frames;
    std::optional<Ending> ending;
    std::string errors;
};

// How the window is captured: through the probe's own connection, or with a
// tool such as xwd.
using GrabWindow = Capture (*)(X11Probe& probe, Window window);
Capture GrabThroughProbe(X11Probe& probe, Window window);

// Starts `command` on the probe's display with `environment` (which must
// preload a frame counter and set QUORVEL_PAUSE_AT to PauseList(frames)),
// captures its window at each frame and presses the keys asked for there,
// then ends it with Escape.
PausedRun CaptureFrames(X11Probe& probe, std::vector<std::string> command, const Launch::Environment& environment,
                        const std::vector<PausedFrame>& frames, GrabWindow grab = GrabThroughProbe);

std::size_t DifferingPixels(const Capture& a, const Capture& b);
// The pixels of `capture` in the part of the window that `other` holds too:
// two servers may show different parts of a window on their screens.
Capture CommonPart(const Capture& capture, const Capture& other);
