// What the desktop reads off a running program's window: the class names by
// which shells match it to its launcher.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/keysym.h>

#include "e2e_support.h"

namespace {

struct WindowForTheDesktop : ::testing::TestWithParam<Program> {
    Desktop desktop;
    RunningProgram run{{GetParam().path()}};
};

TEST_P(WindowForTheDesktop, CarriesTheProgramsClassNames) {
    const auto window = desktop.probe.WaitForWindow(WindowTitle(), kWindowTries);
    ASSERT_TRUE(window) << "a window titled \"" << window.title << "\"\n" << run.Errors();
    // The names are set right after the window is made; the first frame has
    // been drawn once the picture changes, so they are there by then.
    ASSERT_GE(CountPictureChanges(desktop.probe, *window, 1, kFrameTries), 1);
    EXPECT_EQ(desktop.probe.WindowClass(*window), GetParam().windowClass);

    desktop.probe.SendKey(*window, XK_Escape);
    const auto ending = run.child.WaitForEnd(kEndTries);
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->status, 0) << run.Errors();
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowForTheDesktop, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
