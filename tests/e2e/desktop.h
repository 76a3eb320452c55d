// The X server of a case and a connection to it, made in that order: an Xvfb
// of the test's own, or weston of the test's own with Xwayland, the X server
// of a Wayland session. The cases' Desktop is the run's (--server).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "e2e_support.h"
#include "run_settings.h"
#include "x11_probe.h"
#include "xvfb_server.h"

// weston_server.h; started and stopped by the file the build picks:
// xwayland_desktop.cpp where it found weston, no_xwayland_desktop.cpp
// (which refuses) where it did not.
struct XwaylandServer;
struct StopXwayland {
    void operator()(XwaylandServer* server) const;
};
std::unique_ptr<XwaylandServer, StopXwayland> StartXwayland();

constexpr const char* kDefaultScreen = "1024x768x24";

struct Desktop {
    std::optional<XvfbServer> xvfb;
    std::unique_ptr<XwaylandServer, StopXwayland> xwayland;
    X11Probe probe;

    // `screen` is an Xvfb's geometry ("WxHxD"); Xwayland's output is the one
    // XwaylandServer makes.
    explicit Desktop(const std::string& screen = kDefaultScreen) : Desktop(ThisRun().server, screen) {}
    explicit Desktop(DesktopServer server, const std::string& screen = kDefaultScreen);
};
