// The built viewer on real rendering: its banner, its window and picture, and
// the Escape key.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/keysym.h>

#include "desktop.h"
#include "e2e_support.h"

namespace {

struct ViewerEndToEnd : ::testing::Test {
    Desktop desktop;
    RunningProgram viewer{CommandFor(ViewerPath())};
};

TEST_F(ViewerEndToEnd, ShowsTheSpinningFigureInItsWindowAndEndsOnEscape) {
    const auto window = desktop.probe.WaitForWindow(WindowTitle(), WindowTries());
    ASSERT_TRUE(window) << "a window titled \"" << window.title << "\", not \"" << WindowTitle() << "\"\n"
                        << viewer.Errors();
    EXPECT_EQ(desktop.probe.Size(*window), std::make_pair(800, 600));

    // Several changes between successive captures: the picture moves frame by
    // frame rather than standing still after the first frame.
    EXPECT_EQ(CountPictureChanges(desktop.probe, *window, 5, FrameTries()), 5);

    const Palette palette = Classify(desktop.probe.Grab(*window));
    EXPECT_GT(palette.clear, 800u * 600u / 4) << "the dark background covers much of the window";
    EXPECT_GT(palette.faces, 800u * 600u / 50) << "the figure covers a visible part of the window";
    EXPECT_GE(palette.distinctFaces, 3) << "a solid figure shows at least three face colours";

    desktop.probe.SendKey(*window, XK_Escape);
    const auto ending = viewer.child.WaitForEnd(EndTries());
    ASSERT_TRUE(ending) << "Escape did not end the viewer";
    EXPECT_TRUE(ending->exited) << "killed by signal " << ending->status;
    EXPECT_EQ(ending->status, 0) << viewer.Errors();

    // Standard output to a file is buffered, so the banner is complete once
    // the program has ended; nothing follows it.
    EXPECT_EQ(ReadFile(viewer.out), ExpectedBanner());
}

}  // namespace
