// The cases of this suite alone: the suite's desktop, the reading of xwd's
// pictures, and a weston or an Xwayland that cannot start.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop.h"
#include "weston_server.h"
#include "xwd_picture.h"

namespace {

// An XWD file as xwd writes it: the 25 header fields, a window name, a
// colour map entry, then 2 by 1 pixels of 32 bits each with the channel
// masks of a 24-bit TrueColor visual.
std::string XwdFile(std::uint32_t byteOrder, const std::vector<std::uint32_t>& pixels) {
    const std::string name = "q";
    const std::uint32_t header = 100 + static_cast<std::uint32_t>(name.size()) + 1;
    const std::uint32_t fields[25] = {header, 7, 2, 24, 2, 1, 0, byteOrder, 32, byteOrder, 32, 32, 8, 4,
                                      0xff0000, 0xff00, 0xff, 8, 256, 1, 2, 1, 0, 0, 0};
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, bool bigEndian) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
        }
    };
    for (const std::uint32_t field : fields) put(field, true);
    bytes += name;
    bytes.push_back('\0');
    bytes += std::string(12, '\0');
    for (const std::uint32_t pixel : pixels) put(pixel, byteOrder != 0);
    return bytes;
}

struct XwdCase {
    const char* name;
    std::uint32_t byteOrder;  // 0: least significant byte first
};

void PrintTo(const XwdCase& file, std::ostream* out) { *out << file.name; }

struct ReadingXwd : ::testing::TestWithParam<XwdCase> {};

TEST_P(ReadingXwd, GivesThePixelsAsRgbInEitherByteOrder) {
    const Capture capture = ReadXwd(XwdFile(GetParam().byteOrder, {0x00ff8001, 0x001a1a1a}));
    EXPECT_EQ(std::make_pair(capture.width, capture.height), std::make_pair(2, 1));
    EXPECT_EQ(capture.pixels, (std::vector<std::uint32_t>{0xff8001, 0x1a1a1a}));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ReadingXwd,
                         ::testing::Values(XwdCase{"LeastSignificantFirst", 0}, XwdCase{"MostSignificantFirst", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingXwdFile, RefusesAFileShorterThanItsImage) {
    std::string file = XwdFile(0, {0x00ff8001, 0x001a1a1a});
    file.pop_back();
    EXPECT_THROW(ReadXwd(file), std::runtime_error);
}

// Limits no start-up poll ever reaches when it gives up at the first sign of
// failure: a launcher that polled them out would run into the test's own
// time-out and fail.
constexpr int kEndlessTries = 1 << 30;

struct FailedStart {
    const char* name;
    WestonOptions options;
    const char* message;  // what the launcher says
    const char* logged;   // the line of weston's log that the message quotes
};

void PrintTo(const FailedStart& start, std::ostream* out) { *out << start.name; }

std::vector<FailedStart> FailedStarts() {
    WestonOptions missingModule;
    missingModule.modules = {"quorvel-no-such-module.so"};
    missingModule.startTries = kEndlessTries;
    WestonOptions failingXwayland;
    failingXwayland.xwayland = true;
    failingXwayland.xwaylandPath = "/bin/false";
    failingXwayland.startTries = kEndlessTries;
    return {{"WestonWithAMissingModule", missingModule, "weston did not start:", "Failed to load module"},
            {"XwaylandThatEndsAtOnce", failingXwayland, "Xwayland did not take a client on :", "Spawned Xwayland server"}};
}

struct StartingWeston : ::testing::TestWithParam<FailedStart> {};

TEST_P(StartingWeston, FailsAtOnceWithTheLastLinesOfItsLog) {
    const FailedStart& start = GetParam();
    std::string message;
    try {
        WestonServer weston(start.options);
        FAIL() << "weston started";
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    EXPECT_EQ(message.rfind(start.message, 0), 0u) << message;
    EXPECT_NE(message.find(start.logged), std::string::npos) << message;
    EXPECT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr) << "a failed start leaves no settings behind";
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Failures, StartingWeston, ::testing::ValuesIn(FailedStarts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The run's Desktop, which the shared cases start, is weston's Xwayland; its
// X socket folder is its own: a tmpfs of this namespace that holds
// Xwayland's socket alone, with the display weston's log named.
TEST(XwaylandServerStarted, ListensOnItsOwnSocketFolderWithTheDisplayOfItsLog) {
    if (ThisRun().server != DesktopServer::Xwayland) GTEST_SKIP() << "a case of the runs with --server=xwayland";
    const Desktop desktop;
    ASSERT_TRUE(desktop.xwayland) << "the run's Desktop is not weston's Xwayland";
    const WestonServer& weston = desktop.xwayland->weston;
    const std::string& display = weston.display;
    ASSERT_EQ(display.rfind(':', 0), 0u) << display;
    EXPECT_STREQ(std::getenv("DISPLAY"), display.c_str());
    EXPECT_NE(ReadFile(weston.log).find("xserver listening on display " + display), std::string::npos);
    std::vector<std::string> sockets;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp/.X11-unix"))
        sockets.push_back(entry.path().filename().string());
    EXPECT_EQ(sockets, std::vector<std::string>{"X" + display.substr(1)});
    EXPECT_EQ(std::filesystem::status(weston.runtimeDir).permissions(), std::filesystem::perms::owner_all);
    const std::string mounts = ReadFile("/proc/self/mounts");
    EXPECT_NE(mounts.find(" /tmp/.X11-unix tmpfs "), std::string::npos) << mounts;
}

}  // namespace
