// Platforms whose standard output writes the program's bytes as they are and
// reports a closed pipe as the C library's EPIPE.
#include <cerrno>

#include "platform.h"

void PrepareStandardOutput() {}

bool StandardOutputReaderGone() { return errno == EPIPE; }
