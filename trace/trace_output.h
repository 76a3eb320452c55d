// Buffering of the trace on standard output: a frame's lines leave in one
// write, at the end of the compile that prints them.
#pragma once

// Makes standard output fully buffered with room for well over one frame of
// trace, whatever it is connected to. Call before anything is printed.
void BufferTraceOutput();

// Hands the lines printed so far to the system in one write.
void FlushTraceOutput();
