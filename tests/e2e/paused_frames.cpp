// Stopping a program at set frames and capturing its window there.
#include "paused_frames.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>

#include "e2e_support.h"

// Runs a program in step with its captures. CaptureFrames waits for the window, then at each
// listed frame waits for the process to stop, grabs the picture, queues the keys and continues it.
// The picture holds still only between the stop and SIGCONT, so that order must stay.
// DifferingPixels and CommonPart work on finished captures and need no server.
std::string PauseList(const std::vector<PausedFrame>& frames) {
    std::string list;
    for (const PausedFrame& paused : frames) list += (list.empty() ? "" : ",") + std::to_string(paused.frame);
    return list;
}

bool WaitUntilStopped(ChildProcess& child, int tries) {
    const std::string stat = "/proc/" + std::to_string(child.pid) + "/stat";
    return PollUntil(
               [&] {
                   // An ended child also ends the polling; the second Running() after the poll
                   // turns that case into false.
                   if (!child.Running()) return true;
                   const std::string text = ReadFile(stat);
                   // The state follows the command name, which is in parentheses.
                   const std::size_t close = text.rfind(')');
                   // The last parenthesis is used because a command name may hold some itself. In
                   // "123 (quorvel) T 1" it is at index 12 and the state at 14.
                   return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
               },
               tries) &&
           child.Running();
}

Capture GrabThroughProbe(X11Probe& probe, Window window) { return probe.Grab(window); }

PausedRun CaptureFrames(X11Probe& probe, std::vector<std::string> command, const Launch::Environment& environment,
                        const std::vector<PausedFrame>& frames, GrabWindow grab) {
    RunningProgram running(std::move(command), environment);
    PausedRun run;
    const auto window = probe.WaitForWindow(WindowTitle(), WindowTries());
    for (const PausedFrame& paused : frames) {
        // Without a window, or once a stop fails to come, the remaining frames are dropped, so the
        // result may hold fewer captures than were asked for.
        if (!window || !WaitUntilStopped(running.child, EndTries())) break;
        run.frames.push_back(grab(probe, *window));
        // The server holds the keys for the stopped program, which reads
        // them before it draws its next frame.
        for (const unsigned long key : paused.keysAfter) probe.SendKey(*window, key);
        kill(running.child.pid, SIGCONT);
    }
    if (window) probe.SendKey(*window, XK_Escape);
    run.ending = running.child.WaitForEnd(EndTries());
    // Read after the wait, so that messages written while the program ends are included.
    run.errors = running.Errors();
    return run;
}

std::size_t DifferingPixels(const Capture& a, const Capture& b) {
    // Captures of unequal pixel counts differ in full: 480000 pixels against 4096 give 480000.
    if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return differing;
}

Capture CommonPart(const Capture& capture, const Capture& other) {
    Capture part;
    part.left = std::max(capture.left, other.left);
    part.top = std::max(capture.top, other.top);
    // Captures at left 0 and 100, both 800 wide, share min(800, 900) - 100 = 700 columns. Without
    // overlap the difference is negative and becomes 0, which leaves no pixels.
    part.width = std::max(0, std::min(capture.left + capture.width, other.left + other.width) - part.left);
    part.height = std::max(0, std::min(capture.top + capture.height, other.top + other.height) - part.top);
    for (int y = part.top; y < part.top + part.height; ++y) {
        for (int x = part.left; x < part.left + part.width; ++x) {
            part.pixels.push_back(capture.pixels[static_cast<std::size_t>(y - capture.top) * capture.width +
                                                 static_cast<std::size_t>(x - capture.left)]);
        }
    }
    return part;
}
