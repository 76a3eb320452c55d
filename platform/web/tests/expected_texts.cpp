// Prints the programs' expected texts (tests/expected) as one JSON object,
// so that the browser tests compare the pages with the same texts as the
// desktop tests.
#include <cstdio>
#include <string>

#include "expected_output.h"

namespace {

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

int main() {
    std::printf("{\"windowTitle\": %s,\n \"banner\": %s,\n \"traceStartup\": %s,\n \"traceBlock\": %s}\n",
                JsonString(WindowTitle()).c_str(), JsonString(ExpectedBanner()).c_str(),
                JsonString(TraceStartup()).c_str(), JsonString(TraceBlock()).c_str());
    return 0;
}
