// Reading the trace against its expected lines, and frame-by-frame watching of the windows.
#include "e2e_support.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

struct Colour {
    int red, green, blue;
};

constexpr Colour kClear = {26, 26, 26};  // 0.1 of full scale, rounded by the renderer
constexpr std::array<Colour, 7> kFaces = {{
    {204, 204, 204},  // light grey
    {0, 255, 0},      // green
    {255, 0, 0},      // red
    {255, 128, 128},  // pink
    {255, 255, 0},    // yellow
    {0, 0, 204},      // dark blue
    {77, 77, 77},     // dark grey
}};

// Renderers may round a channel of 0.5 or 0.1 of full scale either way.
bool Near(Rgb pixel, Colour colour) {
    return std::abs(pixel.red - colour.red) <= 1 && std::abs(pixel.green - colour.green) <= 1 &&
           std::abs(pixel.blue - colour.blue) <= 1;
}

}  // namespace

std::string ViewerPath() { return QUORVEL_VIEWER_PATH; }
std::string TracePath() { return QUORVEL_TRACE_PATH; }
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }
TraceReading ReadTrace(const std::string& output) {
    TraceReading reading;
    const std::string startup = TraceStartup();
    if (output.compare(0, startup.size(), startup) != 0) return reading;
    reading.startupMatches = true;
    const std::string block = TraceBlock();
    std::size_t at = startup.size();
    while (output.compare(at, block.size(), block) == 0) {
        ++reading.wholeBlocks;
        at += block.size();
    }
    reading.trailingBytes = output.size() - at;
    return reading;
}

Palette Classify(const Capture& capture) {
    Palette palette;
    std::array<bool, kFaces.size()> seen{};
    for (const std::uint32_t packed : capture.pixels) {
        const Rgb pixel = Unpack(packed);
        if (Near(pixel, kClear)) {
            ++palette.clear;
            continue;
        }
        const auto face = std::find_if(kFaces.begin(), kFaces.end(),
                                       [pixel](const Colour& colour) { return Near(pixel, colour); });
        if (face == kFaces.end()) {
            ++palette.other;
            continue;
        }
        ++palette.faces;
        seen[static_cast<std::size_t>(face - kFaces.begin())] = true;
    }
    palette.distinctFaces = static_cast<int>(std::count(seen.begin(), seen.end(), true));
    return palette;
}

int CountPictureChanges(X11Probe& probe, Window window, int changes, int tries) {
    int seen = 0;
    Capture previous = probe.Grab(window);
    for (int attempt = 0; attempt < tries && seen < changes; ++attempt) {
        Capture next = probe.Grab(window);
        if (next.pixels.empty()) break;
        if (next.pixels != previous.pixels) ++seen;
        previous = std::move(next);
        PauseMs(5);
    }
    return seen;
}

namespace {

Launch ToFiles(std::vector<std::string> command, Launch::Environment environment, const std::filesystem::path& out,
               const std::filesystem::path& err) {
    Launch launch;
    launch.command = std::move(command);
    launch.environment = std::move(environment);
    launch.stdoutFile = out;
    launch.stderrFile = err;
    return launch;
}

}  // namespace

RunningProgram::RunningProgram(std::vector<std::string> command, Launch::Environment environment)
    : child(ToFiles(std::move(command), std::move(environment), out, err)) {}

std::string RunningProgram::Errors() const { return ReadFile(err); }

Desktop::Desktop(const std::string& screen) : server(screen) {}

std::size_t WaitForTraceBlocks(const std::filesystem::path& file, std::size_t blocks, int tries) {
    std::size_t seen = 0;
    PollUntil(
        [&] {
            const TraceReading reading = ReadTrace(ReadFile(file));
            seen = reading.startupMatches ? reading.wholeBlocks : 0;
            return seen >= blocks;
        },
        tries);
    return seen;
}
