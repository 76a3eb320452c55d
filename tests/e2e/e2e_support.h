// What the built programs are expected to show and print, and helpers that
// watch them frame by frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "child_process.h"
#include "x11_probe.h"

std::string ViewerPath();
std::string TracePath();
std::string WindowTitle();
std::string ExpectedBanner();

// The tracing build's sixteen start-up lines and the 65 lines of one compile.
std::string TraceStartup();
std::string TraceBlock();

// How far a trace output agrees with the expected one: the start-up lines,
// then as many whole 65-line blocks as it holds.
struct TraceReading {
    bool startupMatches = false;
    std::size_t wholeBlocks = 0;
    std::size_t trailingBytes = 0;  // bytes after the last whole matching block
};
TraceReading ReadTrace(const std::string& output);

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
// Gives up after `tries` captures in all.
int CountPictureChanges(X11Probe& probe, Window window, int changes, int tries);

// A child program with its window, started with standard output to a file.
struct RunningProgram {
    ScratchDirectory scratch;
    std::filesystem::path out = scratch.path / "stdout";
    std::filesystem::path err = scratch.path / "stderr";
    ChildProcess child;

    explicit RunningProgram(std::vector<std::string> command);
};
