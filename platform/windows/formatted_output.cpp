// Windows: formatted output handed to the stream in one piece. mingw-w64's
// printf puts each character into the stream on its own, and Wine's C runtime
// empties even a fully buffered stream at every line feed it is given that
// way, so a frame's trace would leave in one write per line. Formatted first
// and written with fwrite, the text stays in the stream's buffer until the
// program flushes it, on Windows and under Wine alike.
#include <cstdarg>
#include <cstddef>
#include <cstdio>

// Replaces mingw-w64's own, which its stdio.h has printf and vfprintf call.
extern "C" int __cdecl __mingw_vfprintf(FILE* stream, const char* format, va_list arguments) {
    // Longer than any line the programs print; a longer text takes the
    // runtime's own formatting instead, written as it goes.
    char formatted[1 << 12];
    va_list copy;
    va_copy(copy, arguments);
    const int length = __mingw_vsnprintf(formatted, sizeof formatted, format, arguments);
    int written = length;
    if (length >= static_cast<int>(sizeof formatted))
        written = __ms_vfprintf(stream, format, copy);
    else if (length > 0 && std::fwrite(formatted, 1, static_cast<std::size_t>(length), stream) !=
                               static_cast<std::size_t>(length))
        written = -1;
    va_end(copy);
    return written;
}
