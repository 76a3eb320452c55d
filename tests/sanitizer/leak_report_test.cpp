// LeakSanitizer with the project's suppressions still reports leaks made in
// a program's own code, and only those.
#include <gtest/gtest.h>

#include "desktop.h"
#include "e2e_support.h"

namespace {

struct LeakReport : ::testing::Test {
    Desktop desktop;
    RunningProgram leaky{{QUORVEL_LEAKY_PROGRAM_PATH}};
};

TEST_F(LeakReport, NamesTheProgramsOwnLeaksAndNoLibrarysLeak) {
    const auto ending = leaky.child.WaitForEnd(EndTries());
    ASSERT_TRUE(ending) << "the leaky program did not end";
    EXPECT_TRUE(ending->exited) << "killed by signal " << ending->status;
    EXPECT_NE(ending->status, 0) << "its leaks went unreported";

    const std::string report = leaky.Errors();
    EXPECT_NE(report.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << report;
    EXPECT_NE(report.find("LoseAnArray"), std::string::npos) << report;
    EXPECT_NE(report.find("LoseACopy"), std::string::npos) << report;
    // 64 ints and the 20 bytes of the copied text; Mesa's and the X
    // libraries' blocks are all suppressed.
    EXPECT_NE(report.find("SUMMARY: AddressSanitizer: 276 byte(s) leaked in 2 allocation(s)."), std::string::npos)
        << report;
}

}  // namespace
