// Test main of the end-to-end tests: it reads the run's settings from the
// arguments after GoogleTest's (run_settings.h), skips the run when the
// programs or the runner it names are absent, and hands the sanitizer
// settings, which only a sanitizer build reads, to every program started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run_settings.h"

namespace {

// What CTest counts as a skipped test (SKIP_RETURN_CODE).
constexpr int kSkipped = 77;

// Where every tree is built, as tools/test.sh builds them, a run without its
// programs or runner is a fault, not a skip.
bool EveryTreeRequired() {
    const char* required = std::getenv("QUORVEL_REQUIRE_ALL_TREES");
    return required != nullptr && *required != '\0';
}

// Weston's Xwayland needs a mount and network namespace of the test's own
// (weston_server.h), which root makes itself; another user's run starts
// again as root of a user namespace, where it can.
void EnterUserNamespaceForXwayland(const std::vector<std::string>& arguments) {
    if (ThisRun().server != DesktopServer::Xwayland || geteuid() == 0) return;
    std::vector<char*> command = {const_cast<char*>(QUORVEL_UNSHARE_PATH), const_cast<char*>("-r")};
    for (const std::string& argument : arguments) command.push_back(const_cast<char*>(argument.c_str()));
    command.push_back(nullptr);
    execv(command[0], command.data());
    std::perror("cannot start unshare for the cases under Xwayland");
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> original(argv, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);
    const ParsedSettings parsed = ParseRunSettings({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s (the run's settings: tests/e2e/run_settings.h)\n", parsed.error.c_str());
        return 2;
    }
    SetThisRun(parsed.settings);
    // Listing the cases, as CTest does to register them, needs none of what
    // they start.
    if (!GTEST_FLAG_GET(list_tests)) {
        if (const auto missing = MissingForThisRun()) {
            if (EveryTreeRequired()) {
                std::printf("FAILED: %s (QUORVEL_REQUIRE_ALL_TREES is set)\n", missing->c_str());
                return 1;
            }
            std::printf("SKIPPED: %s\n", missing->c_str());
            return kSkipped;
        }
        EnterUserNamespaceForXwayland(original);
    }
    // Mesa and the toolkit keep allocations to the end of the process that
    // LeakSanitizer counts as leaks; the file names those libraries only.
    const std::string leakOptions = std::string("suppressions=") + QUORVEL_LSAN_SUPPRESSIONS + ":print_suppressions=0";
    setenv("LSAN_OPTIONS", leakOptions.c_str(), 1);
    if (QUORVEL_SANITIZER_BUILD) {
        // Keeps Mesa's driver loaded to the end (see tests/sanitizer); the
        // runtime would otherwise refuse a library loaded before its own.
        setenv("LD_PRELOAD", QUORVEL_PRELOAD, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    }
    return RUN_ALL_TESTS();
}
