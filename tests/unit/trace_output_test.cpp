// The tracing build's end when its reader has gone: through a pipe, the
// POSIX way (the Windows build's counterparts are in platform/windows/tests/unit/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "trace_output.h"

namespace {

// Standard output becomes the writing end of a pipe whose reader has gone,
// with SIGPIPE ignored, so that a write fails with EPIPE instead of ending
// the process by the signal.
void StandardOutputToAPipeWithoutReader() {
    int ends[2];
    if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) std::abort();
    std::signal(SIGPIPE, SIG_IGN);
}

// Unbuffered, the printf itself meets the gone reader and the flush finds
// nothing left to write: only the stream's error flag still tells.
TEST(TraceOutput, AReaderGoneBeforeTheFlushEndsTheProgramWithStatusOne) {
    EXPECT_EXIT(
        {
            StandardOutputToAPipeWithoutReader();
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            std::printf("ModelCube\n");
            FlushTraceOutput();
            std::_Exit(0);  // the program would have gone on
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
