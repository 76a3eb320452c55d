// Windows: standard output on the console the program was started from when
// it has none of its own (the GUI viewer), in binary mode, so that the C
// runtime adds no carriage return before each line feed; and a closed pipe
// as the system reports it.
#include <fcntl.h>
#include <io.h>
#include <winerror.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "parent_console.h"
#include "platform.h"

void PrepareStandardOutput() {
    WriteToParentConsole();
    _setmode(_fileno(stdout), _O_BINARY);
}

// The runtime maps only a broken pipe to EPIPE; a pipe that is being closed
// or has no reader any more (as Wine reports a closed pipe of the host) comes
// as EINVAL, so the system's error code, which the runtime keeps, decides.
bool StandardOutputReaderGone() {
    switch (_doserrno) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED: return true;
        default: return errno == EPIPE;
    }
}
