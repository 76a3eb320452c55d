// Both built programs under valgrind's memcheck for a few hundred real frames,
// and the two checks that the suppression file hides nothing of ours.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/keysym.h>

#include <regex>
#include <sstream>

#include "desktop.h"
#include "e2e_support.h"

namespace {

// The frames each program draws under memcheck before Escape ends it.
constexpr int kFrames = 200;

// The size the window is given once it is shown, through the programs' own
// reshape path. Each frame's calls are the same at any size; what the size
// changes is how many pixels Mesa's rasteriser fills, and under memcheck
// that is most of a frame's cost: at the programs' own 800x600 the viewer's
// 200 frames took 87 processor seconds, about 0.4 s a frame.
constexpr int kSmallWidth = 200;
constexpr int kSmallHeight = 150;

// Escape ends a program with status 0; any error memcheck counts turns it into
// this one.
constexpr int kErrorStatus = 99;

std::vector<std::string> UnderMemcheck(const std::string& program, const std::filesystem::path& log) {
    return {QUORVEL_VALGRIND_PATH,
            "--tool=memcheck",
            "--error-exitcode=" + std::to_string(kErrorStatus),
            "--leak-check=full",
            "--show-leak-kinds=definite",
            "--errors-for-leak-kinds=definite",
            "--num-callers=30",
            // Names the frames of Mesa's driver even after it has been unloaded at exit.
            "--keep-debuginfo=yes",
            std::string("--suppressions=") + QUORVEL_MEMCHECK_SUPPRESSIONS,
            "--log-file=" + log.string(),
            program};
}

// One entry of a suppression file: its kind line and its frame patterns.
struct Suppression {
    std::string name;
    std::string kind;
    std::vector<std::string> frames;
};

std::vector<Suppression> ReadSuppressions(const std::string& text) {
    std::vector<Suppression> entries;
    std::istringstream lines(text);
    std::string line;
    std::optional<Suppression> open;
    int linesInEntry = 0;
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(" \t");
        line = start == std::string::npos ? "" : line.substr(start);
        if (line.empty() || line[0] == '#') continue;
        if (line == "{") {
            open = Suppression{};
            linesInEntry = 0;
        } else if (line == "}") {
            if (open) entries.push_back(*open);
            open.reset();
        } else if (open) {
            ++linesInEntry;
            if (linesInEntry == 1)
                open->name = line;
            else if (linesInEntry == 2)
                open->kind = line;
            else if (line.rfind("match-leak-kinds:", 0) != 0)
                open->frames.push_back(line);
        }
    }
    return entries;
}

// Allocator entry points, which memcheck reports as the top frame of a leak.
const std::regex kAllocator("fun:(malloc|calloc|realloc|memalign|posix_memalign|aligned_alloc)");
// Frames in a library of the system, by file name in a system directory:
// the loader, the C library, X, GL and Mesa's drivers, or the toolkit.
const std::regex kSystemLibrary(
    R"(obj:(\*/|/usr/)lib[^ ]*/(ld-linux-x86-64\.so\.2|lib[A-Za-z0-9_+-]+\.so[.0-9*]*|\*?[a-z0-9_]*_dri\.so))");
// Libraries that run only code of their own and never call into a program:
// all but the toolkit, which calls the program's display and keyboard
// functions, and the C library, which holds the allocators. A suppression
// that holds a frame in one of them cannot match a fault of ours.
const std::regex kLibraryOwnCode(R"(obj:[^ ]*/(ld-linux|libGL|libgallium|libLLVM|libX|libxcb|\*?[a-z0-9_]*_dri)[^ ]*)");

TEST(MemcheckSuppressions, NameOnlyLibrariesOfTheSystem) {
    const std::vector<Suppression> entries = ReadSuppressions(ReadFile(QUORVEL_MEMCHECK_SUPPRESSIONS));
    ASSERT_FALSE(entries.empty());
    for (const Suppression& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.kind.rfind("Memcheck:", 0), 0u) << entry.kind;
        ASSERT_FALSE(entry.frames.empty());
        EXPECT_NE(entry.frames.front(), "...") << "a wildcard on top matches any error of that kind";
        bool inLibraryCode = false;
        for (const std::string& frame : entry.frames) {
            const bool known = frame == "..." || std::regex_match(frame, kAllocator) ||
                               std::regex_match(frame, kSystemLibrary);
            EXPECT_TRUE(known) << "frame pattern " << frame;
            EXPECT_EQ(frame.find("quorvel"), std::string::npos) << frame;
            inLibraryCode = inLibraryCode || std::regex_match(frame, kLibraryOwnCode);
        }
        EXPECT_TRUE(inLibraryCode) << "needs a frame in a library that calls nothing of ours";
    }
}

struct MemcheckRun : ::testing::Test {
    Desktop desktop;
    ScratchDirectory scratch;
    std::filesystem::path log = scratch.path / "memcheck.log";
};

// The faulty program makes its three faults inside the toolkit's display
// callback: reported with the suppressions on, they show that no suppression
// reaches past the toolkit into a program's own code.
TEST_F(MemcheckRun, StillReportsFaultsInTheProgramsOwnCode) {
    RunningProgram faulty(UnderMemcheck(QUORVEL_FAULTY_PROGRAM_PATH, log));
    const auto ending = faulty.child.WaitForEnd(EndTries());
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->status, kErrorStatus);

    const std::string report = ReadFile(log);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Invalid read of size 4", "ReadPastTheEnd()"},
        {"Conditional jump or move depends on uninitialised value", "BranchOnUninitialised()"},
        {"are definitely lost", "LoseABlock()"},
    };
    for (const auto& [error, function] : expected) {
        const auto at = report.find(error);
        ASSERT_NE(at, std::string::npos) << error << " not reported:\n" << report;
        EXPECT_NE(report.find(function, at), std::string::npos) << function << " not named after " << error;
    }
    EXPECT_NE(report.find("ERROR SUMMARY: 3 errors"), std::string::npos) << report;
}

struct ProgramUnderMemcheck : MemcheckRun, ::testing::WithParamInterface<Program> {};

// Frames are counted from outside: the tracing build's whole blocks in its
// output, the viewer's changes between successive captures of its window
// (each change is at least one frame).
int FramesSeen(const Program& program, RunningProgram& run, X11Probe& probe, Window window) {
    if (program.path == TracePath)
        return static_cast<int>(WaitForTraceBlocks(run.out, kFrames, FrameTries() * 10).wholeBlocks);
    return CountPictureChanges(probe, window, kFrames, FrameTries() * 10);
}

TEST_P(ProgramUnderMemcheck, RunsHundredsOfFramesWithoutAnError) {
    RunningProgram run(UnderMemcheck(GetParam().path(), log));
    const auto window = desktop.probe.WaitForWindow(WindowTitle(), WindowTries() * 4);
    ASSERT_TRUE(window) << ReadFile(log);
    ASSERT_TRUE(desktop.probe.Resize(*window, kSmallWidth, kSmallHeight));
    EXPECT_GE(FramesSeen(GetParam(), run, desktop.probe, *window), kFrames);

    desktop.probe.SendKey(*window, XK_Escape);
    const auto ending = run.child.WaitForEnd(EndTries() * 4);
    ASSERT_TRUE(ending) << "Escape did not end the program";
    EXPECT_TRUE(ending->exited) << "killed by signal " << ending->status;
    EXPECT_EQ(ending->status, 0) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("ERROR SUMMARY: 0 errors"), std::string::npos) << ReadFile(log);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramUnderMemcheck,
                         ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
