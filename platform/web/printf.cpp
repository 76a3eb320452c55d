// The browser's global printf, which takes the place of the C library's in
// the pages, and its write to standard output with fwrite. The build turns
// off the compiler's own rewriting of printf calls for the browser, which
// would otherwise call the C library's directly.
#include <cstdio>

#include "formatted_output.h"

bool WriteOutput(const char* text, std::size_t length) { return std::fwrite(text, 1, length, stdout) == length; }

extern "C" int printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = WriteFormatted(format, arguments);
    va_end(arguments);
    return written;
}
