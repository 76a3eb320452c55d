// Entry point of the unit test programs: notes the pieces as static
// initialisation left them, then runs the tests.
#include <gtest/gtest.h>

#include "support.h"

int main(int argc, char** argv) {
    TakeStartSnapshot();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
