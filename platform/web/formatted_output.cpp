// The browser's printf for the conversions the programs use, %s, %d and %%,
// so that the pages carry no copy of the C library's whole formatter (about
// a tenth of their WebAssembly). A conversion of any other kind is written
// out as it stands in the format. The global printf that calls this, and
// the write to standard output, are in printf.cpp, so that the native unit
// tests can run this formatter without taking the place of their own printf.
#include "formatted_output.h"

#include <cstring>

namespace {

// The decimal digits of value, with a minus sign when it is negative.
std::size_t Decimal(int value, char (&digits)[12]) {
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char* end = digits + sizeof digits;
    char* start = end;
    do {
        *--start = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--start = '-';
    const auto length = static_cast<std::size_t>(end - start);
    std::memmove(digits, start, length);
    return length;
}

}  // namespace

int WriteFormatted(const char* format, va_list arguments) {
    std::size_t written = 0;
    bool failed = false;
    for (const char* at = format; *at != '\0' && !failed;) {
        const char* next = std::strchr(at, '%');
        std::size_t length = next == nullptr ? std::strlen(at) : static_cast<std::size_t>(next - at);
        const char conversion = next == at ? at[1] : '\0';  // what follows a % that starts the rest
        if (conversion == 's') {
            const char* text = va_arg(arguments, const char*);
            length = std::strlen(text);
            failed = !WriteOutput(text, length);
            at += 2;
        } else if (conversion == 'd') {
            char digits[12];
            length = Decimal(va_arg(arguments, int), digits);
            failed = !WriteOutput(digits, length);
            at += 2;
        } else if (conversion == '%') {
            length = 1;
            failed = !WriteOutput(at, 1);
            at += 2;
        } else {
            length = length == 0 ? 1 : length;  // a lone % or one of another kind, as it stands
            failed = !WriteOutput(at, length);
            at += length;
        }
        written += length;
    }
    return failed ? -1 : static_cast<int>(written);
}
