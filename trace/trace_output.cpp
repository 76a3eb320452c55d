// Buffering of the trace on standard output.
#include "trace_output.h"

#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace {

// One compile prints 65 lines, 1146 bytes; start-up adds 16 more lines.
char outputBuffer[1 << 16];

}  // namespace

void BufferTraceOutput() { std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer); }

// A reader that has gone away ends the program, as it ends any console tool:
// by SIGPIPE normally, and by this exit where that signal is ignored. Any
// other failure (a full disk, say) loses that frame's lines but not the
// program, as a failed printf would in the viewer. The stream's error flag
// counts as well as the flush: a write the C library makes before the flush
// (a full buffer, or a library that writes lines out as they come) may meet
// the failure first and leave nothing to flush.
void FlushTraceOutput() {
    const bool flushed = std::fflush(stdout) != EOF;
    if (flushed && !std::ferror(stdout)) return;
    if (StandardOutputReaderGone()) std::exit(EXIT_FAILURE);
    std::clearerr(stdout);
}
