// The native Wayland build's programs under a weston of the test's own, each
// against the X11 build's on an Xvfb of its own: the frames they draw, read
// back by each build's frame counter just before the swap, byte for byte;
// their output byte for byte; the keys, which weston's seat presses
// (weston_keys.c) for the one and XTest for the other; and Escape's status 0.
// Under weston alone: what the output shows against the frames drawn, the
// toplevel's app_id and title, and the compositor's close.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/keysym.h>
#include <linux/input-event-codes.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "desktop.h"
#include "e2e_support.h"
#include "paused_frames.h"
#include "weston_server.h"

namespace {

// The frames read back, and the ones at which each run stops: keys are
// pressed while the program is stopped after kKeyFrame, so that both builds
// take them before the same frame; each run ends after kLastFrame.
constexpr int kGrabbed[] = {1, 40, 60};
constexpr int kKeyFrame = 40;
constexpr int kLastFrame = 60;

// A list of frames for the frame counter: "1,40,60".
std::string FrameList(const std::vector<int>& frames) {
    std::vector<PausedFrame> paused;
    paused.reserve(frames.size());
    for (const int frame : frames) paused.push_back({frame, {}});
    return PauseList(paused);
}

// A frame the frame counter wrote (frame-N.ppm: P6, rows top down) as a
// capture of 0xRRGGBB pixels; empty if it is missing or cut short.
Capture ReadFrame(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    Capture capture;
    if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return capture;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return capture;
    capture.width = width;
    capture.height = height;
    for (std::size_t i = 0; i < bytes.size(); i += 3)
        capture.pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    return capture;
}

// What one run showed: the frames read back, its output and how it ended;
// under weston also what weston's module logged for each line it was
// written ("app_id '...' title '...'", "key 20", "shot") and the output's
// pictures it took, by name.
struct ProgramRun {
    std::map<int, Capture> frames;
    std::string out;
    std::optional<Ending> ending;
    std::string errors;
    std::vector<std::string> logged;
    std::map<std::string, Capture> shots;
};

void ReadFrames(const std::filesystem::path& folder, ProgramRun& run) {
    for (const int frame : kGrabbed) run.frames[frame] = ReadFrame(folder / ("frame-" + std::to_string(frame) + ".ppm"));
}

Launch::Environment CounterEnvironment(const char* counter, const std::filesystem::path& folder,
                                       const std::vector<int>& pauses) {
    return {{"LD_PRELOAD", counter},
            {"QUORVEL_GRAB_AT", FrameList({std::begin(kGrabbed), std::end(kGrabbed)})},
            {"QUORVEL_GRAB_DIR", folder.string()},
            {"QUORVEL_PAUSE_AT", FrameList(pauses)}};
}

// A key for both builds: its Linux key code for weston's seat, its keysym
// for XTest.
struct Key {
    const char* name;
    int code;
    KeySym symbol;
};

// What weston's module is told (weston_keys.c): a key by its Linux code,
// the compositor's close of the window, the toplevel's names, a picture of
// the output.
std::string KeyLine(const Key& key) { return std::to_string(key.code); }
const std::string kEscapeLine = std::to_string(KEY_ESC);
const std::string kCloseLine = "close";
const std::string kNamesLine = "names";
std::string ShootLine(const std::string& name) { return "shoot " + name; }

// The lines a native run writes to weston's module: after kKeyFrame (the
// keys), after kLastFrame, then the ending (Escape by default); a shot's
// name is a file in the run's scratch folder.
struct WestonScript {
    std::vector<std::string> atKeyFrame;
    std::vector<std::string> atLastFrame;
    std::string ending = kEscapeLine;
    std::string shell;  // weston's default when empty
    int width = 1024;   // the output's size
    int height = 768;
};

WestonScript WithKeys(const std::vector<Key>& keys) {
    WestonScript script;
    for (const Key& key : keys) script.atKeyFrame.push_back(KeyLine(key));
    return script;
}

// The native program under weston, with weston's seat, stopped after
// kKeyFrame and after kLastFrame while the script's lines are written.
ProgramRun RunOnWeston(const std::string& program, const WestonScript& script) {
    ScratchDirectory scratch;
    const std::filesystem::path fifo = scratch.path / "keys";
    if (mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + fifo.string());
    WestonOptions options;
    options.modules = {QUORVEL_WESTON_KEYS_MODULE};
    options.environment = {{"QUORVEL_WESTON_KEYS", fifo.string()}};
    options.shell = script.shell;
    options.width = script.width;
    options.height = script.height;
    WestonServer weston(options);
    // Weston's seat is there before the program starts; its keymap comes
    // with the keyboard the program takes.
    if (!weston.WaitForLog("quorvel keys: a seat", EndTries())) throw std::runtime_error(weston.LastLines());

    Launch::Environment environment = CounterEnvironment(QUORVEL_FRAME_COUNTER, scratch.path, {kKeyFrame, kLastFrame});
    environment["EGL_PLATFORM"] = "wayland";
    RunningProgram running({program}, environment);
    ProgramRun run;
    std::vector<std::string> shots;
    // Writes a line and waits for the module's log line about it.
    const auto write = [&](std::string line) {
        if (line.rfind("shoot ", 0) == 0) {
            shots.push_back(line.substr(6));
            line = ShootLine((scratch.path / shots.back()).string());
        }
        std::ofstream(fifo) << line << "\n";
        const std::string marker = "quorvel keys: press " + std::to_string(run.logged.size() + 1) + ": ";
        if (!weston.WaitForLog(marker, EndTries())) return false;
        const std::string log = ReadFile(weston.log);
        const std::size_t at = log.find(marker) + marker.size();
        run.logged.push_back(log.substr(at, log.find('\n', at) - at));
        return true;
    };
    bool written = WaitUntilStopped(running.child, EndTries());
    for (const std::string& line : script.atKeyFrame) written = written && write(line);
    kill(running.child.pid, SIGCONT);
    written = written && WaitUntilStopped(running.child, EndTries());
    for (const std::string& line : script.atLastFrame) written = written && write(line);
    written = written && write(script.ending);
    kill(running.child.pid, SIGCONT);
    run.ending = running.child.WaitForEnd(EndTries());
    run.out = ReadFile(running.out);
    run.errors = running.Errors() + (written ? "" : "\nweston's module was not told all its lines\n" + weston.LastLines());
    ReadFrames(scratch.path, run);
    for (const std::string& name : shots) run.shots[name] = ReadFrame(scratch.path / name);
    return run;
}

// The X11 build's program under Xvfb, with XTest's keys: stopped after
// kKeyFrame, where the keys are pressed; its frame counter ends it after
// kLastFrame, as Escape ends the native one: the same frames, the same
// output.
ProgramRun RunOnXvfb(const std::string& program, const std::vector<Key>& keys) {
    for (const std::string& file : {program, std::string(QUORVEL_X11_FRAME_COUNTER)}) {
        if (!std::filesystem::exists(file))
            throw std::runtime_error("no " + file + ": build the X11 tree that QUORVEL_X11_BUILD names first "
                                     "(cmake --preset debug && cmake --build --preset debug)");
    }
    ScratchDirectory scratch;
    Desktop desktop;
    Launch::Environment environment = CounterEnvironment(QUORVEL_X11_FRAME_COUNTER, scratch.path, {kKeyFrame});
    environment["QUORVEL_FRAMES"] = std::to_string(kLastFrame);
    RunningProgram running({program}, environment);
    ProgramRun run;
    const auto window = desktop.probe.WaitForWindow(WindowTitle(), WindowTries());
    if (window && WaitUntilStopped(running.child, EndTries())) {
        for (const Key& key : keys) desktop.probe.SendKey(*window, key.symbol);
    }
    kill(running.child.pid, SIGCONT);
    run.ending = running.child.WaitForEnd(EndTries());
    run.out = ReadFile(running.out);
    run.errors = running.Errors();
    ReadFrames(scratch.path, run);
    return run;
}

void ExpectEndedWithZero(const ProgramRun& run, const char* build) {
    SCOPED_TRACE(build);
    ASSERT_TRUE(run.ending) << "did not end\n" << run.errors;
    EXPECT_TRUE(run.ending->exited) << "killed by signal " << run.ending->status << "\n" << run.errors;
    EXPECT_EQ(run.ending->status, 0) << run.errors;
}

struct ProgramPair {
    const char* name;
    std::string (*native)();
    const char* x11;
    const char* applicationId;  // the desktop entry's ID where it has one
};

void PrintTo(const ProgramPair& pair, std::ostream* out) { *out << pair.name; }

const ProgramPair kPairs[] = {{"Viewer", ViewerPath, QUORVEL_X11_VIEWER_PATH, QUORVEL_APP_ID},
                              {"Trace", TracePath, QUORVEL_X11_TRACE_PATH, "quorvel-trace"}};

struct SameAsX11 : ::testing::TestWithParam<ProgramPair> {};

// The program's own text in out, as far as its run went: the viewer's
// banner, or the tracing build's start-up lines and one block at start and
// one after each frame. Gives the bytes after the last whole block (none for
// the viewer).
std::size_t ExpectOwnText(const std::string& program, const std::string& out) {
    if (program == "Viewer") {
        EXPECT_EQ(out, ExpectedBanner());
        return 0;
    }
    const TraceReading reading = ReadTrace(out);
    EXPECT_TRUE(reading.startupMatches && !reading.firstWrongByte) << Describe(reading, out);
    EXPECT_EQ(reading.wholeBlocks, std::size_t{kLastFrame} + 1);
    return reading.trailingBytes;
}

TEST_P(SameAsX11, FramesAndOutputAreTheX11BuildsAndEscapeEndsWithZero) {
    const ProgramRun native = RunOnWeston(GetParam().native(), {});
    const ProgramRun x11 = RunOnXvfb(GetParam().x11, {});
    ExpectEndedWithZero(native, "native Wayland build, Escape through weston's seat");
    ExpectEndedWithZero(x11, "X11 build on Xvfb");

    for (const int frame : kGrabbed) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Capture& expected = x11.frames.at(frame);
        const Capture& actual = native.frames.at(frame);
        ASSERT_EQ(std::make_pair(expected.width, expected.height), std::make_pair(800, 600)) << x11.errors;
        ASSERT_EQ(std::make_pair(actual.width, actual.height), std::make_pair(800, 600)) << native.errors;
        EXPECT_EQ(DifferingPixels(actual, expected), 0u) << "of " << expected.pixels.size() << " pixels";
        // The figure from the first frame on (the first reshape came before
        // it), not the clear colour alone.
        const Palette palette = Classify(actual);
        EXPECT_GT(palette.faces, 800u * 600u / 50);
        EXPECT_GE(palette.distinctFaces, 3);
    }
    EXPECT_GT(DifferingPixels(native.frames.at(40), native.frames.at(60)), 0u) << "the figure stood still";

    // The output byte for byte: the X11 build's, and the expected text.
    EXPECT_EQ(native.out, x11.out);
    EXPECT_EQ(ExpectOwnText(GetParam().name, native.out), 0u) << "bytes after the last whole block";
}

// The toplevel's names as weston knows them: the app_id that docks match to
// the desktop entry, and the title; and the compositor's close (a window's
// close button), which ends the program with status 0 after the frame it
// came after, as the window manager's close does on X11.
TEST_P(SameAsX11, NamesTheToplevelAndEndsWithZeroOnTheCompositorsClose) {
    WestonScript script;
    script.atLastFrame = {kNamesLine};
    script.ending = kCloseLine;
    const ProgramRun closed = RunOnWeston(GetParam().native(), script);
    ASSERT_EQ(closed.logged.size(), 2u) << closed.errors;
    EXPECT_EQ(closed.logged[0], "app_id '" + std::string(GetParam().applicationId) + "' title '" + WindowTitle() + "'");
    EXPECT_EQ(closed.logged[1], "close");
    ExpectEndedWithZero(closed, "native Wayland build, closed by weston");
    ExpectOwnText(GetParam().name, closed.out);
}

// What the compositor shows: weston's kiosk shell gives the toplevel the
// whole 800 by 600 output, whose picture, taken while the program stands
// stopped after kKeyFrame and after kLastFrame, is the frame it drew there,
// pixel for pixel (which the case above compares with the X11 build's).
TEST_P(SameAsX11, OutputShowsTheFramesDrawn) {
    WestonScript script;
    script.shell = "kiosk-shell.so";
    script.width = 800;
    script.height = 600;
    script.atKeyFrame = {ShootLine("output-40.ppm")};
    script.atLastFrame = {ShootLine("output-60.ppm")};
    const ProgramRun run = RunOnWeston(GetParam().native(), script);
    ExpectEndedWithZero(run, "native Wayland build under the kiosk shell");
    ASSERT_EQ(run.logged, (std::vector<std::string>{"shot", "shot", "key " + kEscapeLine})) << run.errors;
    for (const auto& [frame, name] : {std::pair{kKeyFrame, "output-40.ppm"}, std::pair{kLastFrame, "output-60.ppm"}}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Capture& shown = run.shots.at(name);
        ASSERT_EQ(std::make_pair(shown.width, shown.height), std::make_pair(800, 600));
        EXPECT_EQ(DifferingPixels(shown, run.frames.at(frame)), 0u) << "of " << shown.pixels.size() << " pixels";
    }
    EXPECT_GT(Classify(run.shots.at("output-60.ppm")).faces, 800u * 600u / 50);
}

INSTANTIATE_TEST_SUITE_P(Programs, SameAsX11, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// A key pressed after kKeyFrame: whether it changes what the program draws
// by kLastFrame, against the same program's frames without a key.
struct KeyCase {
    ProgramPair program;
    Key key;
    bool changesPicture;
};

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.program.name << " " << key.key.name; }

const KeyCase kKeyCases[] = {
    {kPairs[0], {"t", KEY_T, XK_t}, true},  // the view's spin
    {kPairs[0], {"r", KEY_R, XK_r}, true},  // the pieces' revolving
    {kPairs[1], {"t", KEY_T, XK_t}, true},
    {kPairs[1], {"r", KEY_R, XK_r}, false},  // the tracing build's pieces always revolve
};

struct KeysAsOnX11 : ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysAsOnX11, KeyChangesThePictureAsOnX11) {
    const KeyCase& key = GetParam();
    const ProgramRun still = RunOnWeston(key.program.native(), {});
    const ProgramRun native = RunOnWeston(key.program.native(), WithKeys({key.key}));
    const ProgramRun x11 = RunOnXvfb(key.program.x11, {key.key});
    ExpectEndedWithZero(native, "native Wayland build");
    ExpectEndedWithZero(x11, "X11 build on Xvfb");

    const Capture& before = native.frames.at(kKeyFrame);
    const Capture& after = native.frames.at(kLastFrame);
    ASSERT_EQ(after.pixels.size(), 800u * 600u) << native.errors;
    ASSERT_EQ(still.frames.at(kLastFrame).pixels.size(), 800u * 600u) << still.errors;
    EXPECT_EQ(DifferingPixels(before, still.frames.at(kKeyFrame)), 0u) << "frames before the key differ";
    if (key.changesPicture)
        EXPECT_GT(DifferingPixels(after, still.frames.at(kLastFrame)), 0u) << "the key changed nothing";
    else
        EXPECT_EQ(DifferingPixels(after, still.frames.at(kLastFrame)), 0u) << "the key changed the picture";
    EXPECT_EQ(DifferingPixels(after, x11.frames.at(kLastFrame)), 0u) << "not the X11 build's frame after the key";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysAsOnX11, ::testing::ValuesIn(kKeyCases), [](const auto& info) {
    return std::string(info.param.program.name) + "_" + info.param.key.name;
});

}  // namespace
