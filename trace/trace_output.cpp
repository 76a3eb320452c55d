// Buffering of the trace on standard output.
#include "trace_output.h"

#include <cstdio>

namespace {

// One compile prints 65 lines, 1146 bytes; start-up adds 16 more lines.
char outputBuffer[1 << 16];

}  // namespace

void BufferTraceOutput() { std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer); }

void FlushTraceOutput() { std::fflush(stdout); }
