// Buffering of the trace on standard output.
#include "trace_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// One compile prints 65 lines, 1146 bytes; start-up adds 16 more lines.
char outputBuffer[1 << 16];

}  // namespace

void BufferTraceOutput() { std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer); }

// A reader that has gone away ends the program, as it ends any console tool:
// by SIGPIPE normally, and by this exit where that signal is ignored. Any
// other failure (a full disk, say) loses that frame's lines but not the
// program, as a failed printf would in the viewer.
void FlushTraceOutput() {
    if (std::fflush(stdout) != EOF) return;
    if (errno == EPIPE) std::exit(EXIT_FAILURE);
    std::clearerr(stdout);
}
