// A private X server for one test: Xvfb on the first free display, with the
// display number reported through -displayfd, stopped when the test ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

struct XvfbServer {
    pid_t pid = -1;
    std::string display;  // e.g. ":7"

    // Starts Xvfb with one screen of the given geometry ("WxHxD") and sets
    // DISPLAY and LIBGL_ALWAYS_SOFTWARE in this process for the children it
    // starts. Throws if the server does not report a display.
    explicit XvfbServer(const std::string& screen = "1024x768x24");
    // The same, with the server's output written to `log`, whose text the
    // exception carries when the server does not start.
    XvfbServer(const std::string& screen, const std::filesystem::path& log);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
};
