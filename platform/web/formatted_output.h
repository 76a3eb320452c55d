// The browser's printf, in two parts: the formatter (formatted_output.cpp)
// and the global printf with its write to standard output (printf.cpp, which
// the native unit tests replace with a capture of the bytes).
#pragma once

#include <cstdarg>
#include <cstddef>

// Writes format with its conversions filled in from arguments; the count of
// bytes written, or -1 when a write failed.
int WriteFormatted(const char* format, va_list arguments);

// Writes length bytes of text to standard output; tells whether they all went.
bool WriteOutput(const char* text, std::size_t length);
