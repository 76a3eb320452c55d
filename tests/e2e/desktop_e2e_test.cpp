// What the desktop reads off a running program's window: the class names by
// which shells match it to its launcher, and the icon that docks show.
#include <gtest/gtest.h>
#include <png.h>
// After GoogleTest: Xlib defines macros such as None that clash with it.
#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop.h"
#include "e2e_support.h"

namespace {

// The package's icon of one size as _NET_WM_ICON holds an image: its width
// and height, then each pixel as 0xAARRGGBB; empty if the file is unreadable.
std::vector<unsigned long> IconFileAsProperty(int side) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const std::string path = std::string(QUORVEL_ICON_DIR) + "/" + size + "/apps/org.example.quorvel.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    image.format = PNG_FORMAT_RGBA;  // 8 bits per channel, not premultiplied
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) return {};
    if (image.width != static_cast<unsigned>(side) || image.height != static_cast<unsigned>(side)) return {};
    std::vector<unsigned long> values{image.width, image.height};
    for (std::size_t byte = 0; byte < rgba.size(); byte += 4) {
        values.push_back(static_cast<unsigned long>(rgba[byte + 3]) << 24 |
                         static_cast<unsigned long>(rgba[byte]) << 16 |
                         static_cast<unsigned long>(rgba[byte + 1]) << 8 | rgba[byte + 2]);
    }
    return values;
}

struct WindowForTheDesktop : ::testing::TestWithParam<Program> {
    Desktop desktop;
    RunningProgram run{CommandFor(GetParam().path())};

    // The program's window once it shows its first frame. The names and the
    // icon are set right after the window is made; the first frame has been
    // drawn once the picture changes, so they are there by then.
    Window FirstFrame() {
        const auto window = desktop.probe.WaitForWindow(WindowTitle(), WindowTries());
        EXPECT_TRUE(window) << "a window titled \"" << window.title << "\"\n" << run.Errors();
        if (!window) return 0;
        EXPECT_GE(CountPictureChanges(desktop.probe, *window, 1, FrameTries()), 1);
        return *window;
    }

    void EndWithEscape(Window window) {
        desktop.probe.SendKey(window, XK_Escape);
        const auto ending = run.child.WaitForEnd(EndTries());
        ASSERT_TRUE(ending);
        EXPECT_EQ(ending->status, 0) << run.Errors();
    }
};

TEST_P(WindowForTheDesktop, CarriesTheProgramsClassNames) {
    const Window window = FirstFrame();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(desktop.probe.WindowClass(window), GetParam().windowClass);
    EndWithEscape(window);
}

TEST_P(WindowForTheDesktop, CarriesThePackagesIconsAt48And64Pixels) {
    std::vector<unsigned long> expected = IconFileAsProperty(48);
    const std::vector<unsigned long> icon64 = IconFileAsProperty(64);
    ASSERT_EQ(expected.size(), 2u + 48 * 48) << "the 48 px icon file cannot be read";
    ASSERT_EQ(icon64.size(), 2u + 64 * 64) << "the 64 px icon file cannot be read";
    expected.insert(expected.end(), icon64.begin(), icon64.end());

    const Window window = FirstFrame();
    ASSERT_FALSE(HasFailure());
    const std::vector<unsigned long> icon = desktop.probe.Cardinals(window, "_NET_WM_ICON");
    ASSERT_EQ(icon.size(), expected.size()) << "_NET_WM_ICON holds " << icon.size() << " values";
    const auto difference = std::mismatch(icon.begin(), icon.end(), expected.begin()).first;
    EXPECT_TRUE(difference == icon.end())
        << "_NET_WM_ICON differs from the icon files first at value " << (difference - icon.begin()) << ": "
        << std::hex << *difference << " instead of " << expected[difference - icon.begin()];
    EndWithEscape(window);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowForTheDesktop, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
