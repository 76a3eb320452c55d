// The waits of the end-to-end tests give up at the first wrong byte or the
// first wrongly titled window, instead of polling out their limits.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/Xlib.h>

#include <fstream>

#include "desktop.h"
#include "e2e_support.h"

namespace {

// Limits no wait ever reaches when it gives up at the first wrong byte: a wait
// that polled them out would run into the test's own time-out and fail.
constexpr int kEndlessTries = 1 << 30;

struct TraceCase {
    const char* name;
    std::string output;
    bool startupMatches;
    std::size_t wholeBlocks;
    std::size_t trailingBytes;
    std::optional<std::size_t> firstWrongByte;
};

void PrintTo(const TraceCase& trace, std::ostream* out) { *out << trace.name; }

std::string Blocks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += TraceBlock();
    return text;
}

// A copy of `text` with one byte changed.
std::string WithWrongByte(std::string text, std::size_t at) {
    text[at] = text[at] == 'x' ? 'y' : 'x';
    return text;
}

std::vector<TraceCase> TraceCases() {
    const std::size_t startup = TraceStartup().size();
    const std::size_t block = TraceBlock().size();
    return {
        {"Empty", "", false, 0, 0, std::nullopt},
        {"HalfTheStartup", TraceStartup().substr(0, startup / 2), false, 0, 0, std::nullopt},
        {"StartupAlone", TraceStartup(), true, 0, 0, std::nullopt},
        {"ThreeBlocksAndPartOfOne", TraceStartup() + Blocks(3) + TraceBlock().substr(0, 7), true, 3, 7,
         std::nullopt},
        {"BannerFirst", ExpectedBanner() + TraceStartup(), false, 0, 0, 0},
        {"WrongByteInStartup", WithWrongByte(TraceStartup() + Blocks(2), 20), false, 0, 0, 20},
        {"WrongByteInThirdBlock", WithWrongByte(TraceStartup() + Blocks(4), startup + 2 * block + 30), true, 2,
         2 * block, startup + 2 * block + 30},
        {"ExtraLineAfterBlock", TraceStartup() + Blocks(1) + "ModelCube\nModelCube\n", true, 1, 20,
         startup + block + 10},
    };
}

struct ReadingTrace : ::testing::TestWithParam<TraceCase> {};

TEST_P(ReadingTrace, FindsWholeBlocksAndTheFirstWrongByte) {
    const TraceCase& trace = GetParam();
    const TraceReading reading = ReadTrace(trace.output);
    EXPECT_EQ(reading.startupMatches, trace.startupMatches);
    EXPECT_EQ(reading.wholeBlocks, trace.wholeBlocks);
    EXPECT_EQ(reading.trailingBytes, trace.trailingBytes);
    EXPECT_EQ(reading.firstWrongByte, trace.firstWrongByte) << Describe(reading, trace.output);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ReadingTrace, ::testing::ValuesIn(TraceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaitingForTrace, GivesUpAtTheFirstWrongByte) {
    ScratchDirectory scratch;
    const auto file = scratch.path / "stdout";
    const std::string output = WithWrongByte(TraceStartup() + Blocks(2), TraceStartup().size() + 5);
    std::ofstream(file, std::ios::binary) << output;

    const TraceReading reading = WaitForTraceBlocks(file, 10, kEndlessTries);
    EXPECT_EQ(reading.wholeBlocks, 0u);
    EXPECT_EQ(reading.firstWrongByte, TraceStartup().size() + 5);
    EXPECT_NE(Describe(reading, output).find("in the line \"Modelxube\""), std::string::npos)
        << Describe(reading, output);
}

// A window of the test's own on its private server, standing in for a
// program's window.
struct WaitingForWindow : ::testing::Test {
    Desktop desktop;
    Window window = 0;

    void Show(const char* title) {
        Display* display = desktop.probe.display;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
        XStoreName(display, window, title);
        XMapWindow(display, window);
        XSync(display, False);
    }
};

TEST_F(WaitingForWindow, FindsTheWindowWithTheTitle) {
    Show("Zenk.| Quorvel test window");
    const FoundWindow found = desktop.probe.WaitForWindow("Zenk.| Quorvel test window", kEndlessTries);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, window);
}

TEST_F(WaitingForWindow, GivesUpAtAWindowWithAnotherTitle) {
    Show("Zenk.| Quorvel test window");
    const FoundWindow found = desktop.probe.WaitForWindow(WindowTitle(), kEndlessTries);
    EXPECT_FALSE(found);
    EXPECT_EQ(found.title, "Zenk.| Quorvel test window");
}

}  // namespace
