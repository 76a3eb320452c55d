// What one run of an end-to-end test binary tests, from the arguments that
// follow GoogleTest's own. CTest registers the same cases once per runner,
// each registration with its arguments (tests/e2e/CMakeLists.txt):
//   --server=xvfb|xwayland   the X server of every Desktop (Xvfb by default)
//   --programs=FOLDER        another build's programs, FOLDER/quorvel and
//   --suffix=SUFFIX            FOLDER/quorvel-trace, with SUFFIX (".exe")
//   --slowdown=N             every wait's bound N times as long (emulation)
//   --frame-counter=FILE     the frame counter built with those programs
//   --needs=PROGRAM          a program the runner starts besides itself
//   -- RUNNER...             the command that starts each program
// Without them the cases test this build's programs on an Xvfb.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class DesktopServer { Xvfb, Xwayland };

struct RunSettings {
    DesktopServer server = DesktopServer::Xvfb;
    std::string programs;  // empty: this build's programs
    std::string suffix;
    int slowdown = 1;
    std::string frameCounter;  // empty: this build's frame counter
    std::vector<std::string> needs;
    std::vector<std::string> runner;
};

// The settings of `arguments`, or what is wrong with them.
struct ParsedSettings {
    RunSettings settings;
    std::string error;  // empty when they were understood
};
ParsedSettings ParseRunSettings(const std::vector<std::string>& arguments);

// The settings of this run, which main sets once before any case runs.
const RunSettings& ThisRun();
void SetThisRun(RunSettings settings);

// Why this run cannot start its programs, when they or a program its runner
// needs are absent: e.g. "build/windows/bin/quorvel.exe does not exist: ...".
std::optional<std::string> MissingForThisRun();
