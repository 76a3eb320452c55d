// Test main of the end-to-end tests: every program they start inherits the
// sanitizer settings, which only a sanitizer build reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
