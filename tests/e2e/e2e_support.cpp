// Reading the trace against its expected lines, and frame-by-frame watching of the windows.
#include "e2e_support.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "run_settings.h"

namespace {

// Judges what a program printed and drew. ReadTrace compares the output byte by byte with the
// start-up text and an endlessly repeated block, and WaitForTraceBlocks repeats that reading on a
// growing file. Classify sorts the pixels of one capture by colour, while CountPictureChanges
// compares successive captures. RunningProgram supplies the child and the files that these
// readings and the failure messages draw on.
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

namespace {

std::string ProgramOfThisRun(const char* name, const char* thisBuilds) {
    const RunSettings& run = ThisRun();
    if (run.programs.empty()) return thisBuilds;
    return run.programs + "/" + name + run.suffix;
}

}  // namespace

std::string ViewerPath() { return ProgramOfThisRun("quorvel", QUORVEL_VIEWER_PATH); }
std::string TracePath() { return ProgramOfThisRun("quorvel-trace", QUORVEL_TRACE_PATH); }

std::vector<std::string> CommandFor(const std::string& path) {
    std::vector<std::string> command = ThisRun().runner;
    command.push_back(path);
    return command;
}

int WindowTries() { return 2400 * ThisRun().slowdown; }
int EndTries() { return 6000 * ThisRun().slowdown; }
int FrameTries() { return 12000 * ThisRun().slowdown; }

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }
namespace {

// The expected output is the start-up lines followed by blocks without end.
char ExpectedTraceByte(const std::string& startup, const std::string& block, std::size_t at) {
    // With 10 start-up bytes and a block of 4, offset 15 gives (15 - 10) % 4 = 1, the second byte
    // of a block.
    return at < startup.size() ? startup[at] : block[(at - startup.size()) % block.size()];
}

}  // namespace

TraceReading ReadTrace(const std::string& output) {
    const std::string startup = TraceStartup();
    const std::string block = TraceBlock();
    TraceReading reading;
    std::size_t matching = 0;
    while (matching < output.size() && output[matching] == ExpectedTraceByte(startup, block, matching)) ++matching;
    // Output that merely stops early has matched to its end, so it has no wrong byte.
    if (matching < output.size()) reading.firstWrongByte = matching;
    if (matching < startup.size()) return reading;
    reading.startupMatches = true;
    reading.wholeBlocks = (matching - startup.size()) / block.size();
    // Counts to the end of the output, not to the wrong byte: four blocks with an error in the
    // third give 2 whole blocks and two blocks' length of trailing bytes.
    reading.trailingBytes = output.size() - startup.size() - reading.wholeBlocks * block.size();
    return reading;
}

std::string Describe(const TraceReading& reading, const std::string& output) {
    std::string text = std::string("start-up lines ") + (reading.startupMatches ? "match" : "do not match") + ", " +
                       std::to_string(reading.wholeBlocks) + " whole blocks, " +
                       std::to_string(reading.trailingBytes) + " bytes after them";
    if (!reading.firstWrongByte) return text;
    const std::size_t at = *reading.firstWrongByte;
    // The line holding the wrong byte starts after the newline before it (npos + 1 is 0).
    const std::size_t from = at == 0 ? 0 : output.rfind('\n', at - 1) + 1;
    // Without a later newline, find returns npos and the length becomes so large that substr stops
    // at the end of the output.
    return text + "; first wrong byte at offset " + std::to_string(at) + ", in the line \"" +
           output.substr(from, output.find('\n', at) - from) + "\"";
}

Palette Classify(const Capture& capture) {
    Palette palette;
    // One flag per face colour, so that a colour counts once however many pixels show it.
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
        // The position in kFaces doubles as the index of the flag.
        seen[static_cast<std::size_t>(face - kFaces.begin())] = true;
    }
    palette.distinctFaces = static_cast<int>(std::count(seen.begin(), seen.end(), true));
    return palette;
}

namespace {

// The pause between two captures grows with the picture: 5 ms for each
// 800x600 window's worth of pixels, so that a program drawing a huge window
// slowly (under emulation, a frame at 3840x2160 takes seconds) is not
// slowed further by captures of it taken back to back.
int CapturePauseMs(const Capture& capture) {
    constexpr std::size_t kWindowPixels = std::size_t{800} * 600;
    return 5 * static_cast<int>(std::max<std::size_t>(1, capture.pixels.size() / kWindowPixels));
}

}  // namespace

// While the picture stays the same the pause doubles, up to eight times the
// first, and falls back to the first after each change: a slow program is
// captured a few times a frame, not dozens. The wait spends its tries in
// first pauses, so that it gives up after as long as it always did.
int CountPictureChanges(X11Probe& probe, Window window, int changes, int tries) {
    constexpr int kLongestPause = 8;
    int seen = 0;
    int pause = 1;
    Capture previous = probe.Grab(window);
    for (int spent = 0; spent < tries && seen < changes; spent += pause) {
        Capture next = probe.Grab(window);
        if (next.pixels.empty()) break;
        if (next.pixels != previous.pixels) {
            ++seen;
            pause = 1;
        } else {
            pause = std::min(2 * pause, kLongestPause);
        }
        previous = std::move(next);
        PauseMs(pause * CapturePauseMs(previous));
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

// The child's initialiser reads out and err, which works because the class declares them, and the
// scratch directory, before the child. Destruction runs the other way, so the child is stopped
// before its directory is removed.
RunningProgram::RunningProgram(std::vector<std::string> command, Launch::Environment environment)
    : child(ToFiles(std::move(command), std::move(environment), out, err)) {}

std::string RunningProgram::Errors() const { return ReadFile(err); }

TraceReading WaitForTraceBlocks(const std::filesystem::path& file, std::size_t blocks, int tries) {
    TraceReading reading;
    // The result of the poll is not needed, since the reading tells the outcome. PollUntil tests
    // once more after its last pause, so even zero tries yield a reading.
    PollUntil(
        [&] {
            reading = ReadTrace(ReadFile(file));
            // Asking for matching start-up lines matters when blocks is 0: an empty file would
            // otherwise satisfy the wait at once.
            return reading.firstWrongByte || (reading.startupMatches && reading.wholeBlocks >= blocks);
        },
        tries);
    return reading;
}
