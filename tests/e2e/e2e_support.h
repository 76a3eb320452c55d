// What the built programs are expected to show and print, and helpers that
// watch them frame by frame.
#pragma once

#include <X11/keysym.h>

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "expected_output.h"
#include "x11_probe.h"

// The programs of this run (run_settings.h): this build's, or those that
// --programs names.
std::string ViewerPath();
std::string TracePath();
// The command that starts the program at `path`: the run's runner (Wine,
// qemu), if it has one, then the path.
std::vector<std::string> CommandFor(const std::string& path);

// One of the two built programs, as the parameter of a test, with the class
// names its window carries for the desktop (WM_CLASS) and two of its keys
// that change the picture (keysyms).
struct Program {
    const char* name;
    std::string (*path)();
    WindowClassNames windowClass;
    std::array<unsigned long, 2> pictureKeys;
};
inline const Program kPrograms[] = {{"Viewer", ViewerPath, {"quorvel", "Quorvel"}, {XK_t, XK_r}},
                                    {"Trace", TracePath, {"quorvel-trace", "Quorvel-trace"}, {XK_t, XK_m}}};
// Readable parameters in the test log instead of the bytes of the record.
void PrintTo(const Program& program, std::ostream* out);

// How far a trace output agrees with the expected one: the start-up lines,
// then as many whole 65-line blocks as it holds.
struct TraceReading {
    bool startupMatches = false;
    std::size_t wholeBlocks = 0;
    std::size_t trailingBytes = 0;  // bytes after the last whole matching block
    // The offset of the first byte that no more output can make right.
    std::optional<std::size_t> firstWrongByte;
};
TraceReading ReadTrace(const std::string& output);
// The reading with the bytes around a wrong one, for the message of a check.
std::string Describe(const TraceReading& reading, const std::string& output);

// The figure's flat colours as the pixels of a 24-bit window show them.
struct Palette {
    std::size_t clear = 0;     // the 0.1 grey background
    std::size_t faces = 0;     // one of the seven face colours
    std::size_t other = 0;     // anything else
    int distinctFaces = 0;     // how many of the seven face colours appear
};
Palette Classify(const Capture& capture);

// Polls captures of the window until it has changed `changes` times, each
// capture compared with the one before; every change is at least one frame.
// The pause between captures is 5 ms for an 800x600 window, longer in
// proportion for larger ones, and doubles (up to eight times) while the
// picture stays the same; it gives up after `tries` such 5 ms pauses.
int CountPictureChanges(X11Probe& probe, Window window, int changes, int tries);

// Polls the trace file until it holds at least `blocks` whole blocks after
// matching start-up lines, or until a byte in it is wrong: a wrong trace
// fails at once instead of waiting out the polls. Returns the last reading.
TraceReading WaitForTraceBlocks(const std::filesystem::path& file, std::size_t blocks, int tries);

// A child program with its window, started with standard output to a file.
struct RunningProgram {
    ScratchDirectory scratch;
    std::filesystem::path out = scratch.path / "stdout";
    std::filesystem::path err = scratch.path / "stderr";
    ChildProcess child;

    explicit RunningProgram(std::vector<std::string> command, Launch::Environment environment = {});
    // Its standard error, for the message of a failed check.
    std::string Errors() const;
};

// Generous bounds on the polls that wait for a program's window, end and
// frames: minutes on a loaded machine, never a measure of speed. Programs
// run under emulation get the bounds times the run's --slowdown.
int WindowTries();  // polls 50 ms apart
int EndTries();     // polls 20 ms apart
int FrameTries();   // polls of the trace file 20 ms apart, or window captures
