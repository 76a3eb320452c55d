// The run's settings as the test main reads them, and what makes a run skip:
// a run that skipped with its programs there, or ran without them, would
// hide every case of its runner.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "run_settings.h"

namespace {

// Checks the parser and the missing-program check separately. The parser cases pass argument lists
// to ParseRunSettings and compare the returned value, leaving the settings of the process alone.
// The RunWithSettings cases do replace those settings, pointing them at a scratch folder with
// chosen files, and then read the answer of MissingForThisRun.
struct SettingsCase {
    const char* name;
    std::vector<std::string> arguments;
    DesktopServer server;
    int slowdown;
    std::string programs;
    std::vector<std::string> runner;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// SettingsCase.
void PrintTo(const SettingsCase& settings, std::ostream* out) { *out << settings.name; }

// Each row lists its values in the order of the fields, and what its arguments don't mention is
// expected at its default.
const SettingsCase kSettings[] = {
    {"None", {}, DesktopServer::Xvfb, 1, "", {}},
    {"Xwayland", {"--server=xwayland"}, DesktopServer::Xwayland, 1, "", {}},
    {"Emulated",
     {"--programs=build/armhf/bin", "--slowdown=4", "--", "qemu-arm-static", "-cpu", "cortex-a7"},
     DesktopServer::Xvfb,
     4,
     "build/armhf/bin",
     {"qemu-arm-static", "-cpu", "cortex-a7"}},
    // The runner's own options are its, however they look.
    {"RunnerWithOptions",
     {"--programs=bin", "--", "wine-run.sh", "--own-server", "--slowdown=9"},
     DesktopServer::Xvfb,
     1,
     "bin",
     {"wine-run.sh", "--own-server", "--slowdown=9"}},
};

struct ReadingSettings : ::testing::TestWithParam<SettingsCase> {};

TEST_P(ReadingSettings, GivesTheServerProgramsSlowdownAndRunner) {
    const SettingsCase& expected = GetParam();
    const ParsedSettings parsed = ParseRunSettings(expected.arguments);
    // A failed parse may leave the settings half filled, so the case stops here instead of
    // comparing them.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.settings.server, expected.server);
    EXPECT_EQ(parsed.settings.programs, expected.programs);
    EXPECT_EQ(parsed.settings.slowdown, expected.slowdown);
    EXPECT_EQ(parsed.settings.runner, expected.runner);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ReadingSettings, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingWrongSettings, NamesTheArgument) {
    // "--program=bin" lacks the final s of "--programs=" and must be refused, not ignored:
    // otherwise a mistyped option would quietly test this build's programs.
    const std::pair<const char*, const char*> wrong[] = {{"--server=wayland", "--server is xvfb or xwayland, not wayland"},
                                                         {"--slowdown=0", "not 0"},
                                                         {"--slowdown=4x", "not 4x"},
                                                         {"--program=bin", "unknown argument --program=bin"}};
    for (const auto& [argument, message] : wrong) {
        // The wrong argument stands between a valid option and a runner, so the error has to
        // survive good arguments on both sides.
        const ParsedSettings parsed = ParseRunSettings({"--server=xvfb", argument, "--", "sh"});
        EXPECT_NE(parsed.error.find(message), std::string::npos) << argument << ": " << parsed.error;
    }
}

// This run's settings replaced for one case, and given back after it.
struct RunWithSettings : ::testing::Test {
    // A copy, not a reference: SetThisRun overwrites the object that ThisRun() refers to.
    RunSettings saved = ThisRun();
    ScratchDirectory scratch;
    // Restoring in the destructor also covers a case that a failed ASSERT leaves early.
    ~RunWithSettings() override { SetThisRun(saved); }

    // Writes the named files into the scratch folder and makes that folder the run's programs. The
    // files get no execute permission, which the check of the programs doesn't ask for. Names must
    // carry the ".exe" suffix themselves to be found.
    void Programs(const std::vector<std::string>& files, std::vector<std::string> runner) {
        for (const std::string& file : files) std::ofstream(scratch.path / file) << "program";
        RunSettings run;
        run.programs = scratch.path.string();
        run.suffix = ".exe";
        run.runner = std::move(runner);
        SetThisRun(run);
    }
};

TEST_F(RunWithSettings, RunsWhenItsProgramsAndRunnerAreThere) {
    // "sh" is looked for on PATH, while "-c" is only its argument and must not be reported as
    // missing.
    Programs({"quorvel.exe", "quorvel-trace.exe"}, {"sh", "-c"});
    EXPECT_EQ(MissingForThisRun(), std::nullopt);
}

TEST_F(RunWithSettings, SkipsWithoutOneOfItsPrograms) {
    // The first program is there, so the answer has to come from the second pass of the loop over
    // the two names.
    Programs({"quorvel.exe"}, {"sh"});
    const auto missing = MissingForThisRun();
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find((scratch.path / "quorvel-trace.exe").string() + " does not exist"), std::string::npos)
        << *missing;
}

TEST_F(RunWithSettings, SkipsWithoutItsRunner) {
    // Both programs exist, so the check gets past them to the runner. Its name has no slash, which
    // selects the message about PATH.
    Programs({"quorvel.exe", "quorvel-trace.exe"}, {"quorvel-no-such-emulator"});
    const auto missing = MissingForThisRun();
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("quorvel-no-such-emulator is not installed"), std::string::npos) << *missing;
}

}  // namespace
