// A private Wayland compositor for one test: weston with its headless backend
// and GL renderer, optionally with Xwayland and extra modules, its socket and
// settings in a scratch folder of its own, stopped when the test ends.
//
// With Xwayland, the first server of a test process moves the process into
// a mount and network namespace of its own, where the server gets a private
// X socket folder (a tmpfs mounted on /tmp/.X11-unix) and abstract sockets
// no other test sees. That needs root, or a user namespace around the test:
// CTest starts it under `unshare -mn` as root, `unshare -rmn` otherwise.
// An X server the process started before is out of its reach afterwards.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

struct WestonOptions {
    int width = 1024;  // the headless output's size
    int height = 768;
    bool xwayland = false;
    // Xwayland's program ([xwayland] path in weston.ini); weston's own
    // default when empty.
    std::string xwaylandPath;
    // Module files or names for --modules, in order.
    std::vector<std::string> modules;
    // The shell module for --shell; weston's default (desktop-shell.so)
    // when empty.
    std::string shell;
    // Values set in weston's environment only, beside what the server sets.
    Launch::Environment environment;
    // Bound of each start-up poll, 20 ms apart: minutes on a loaded machine.
    // The polls end at once when weston or Xwayland fails.
    int startTries = 6000;
};

struct WestonServer {
    ScratchDirectory scratch;
    std::filesystem::path runtimeDir;  // XDG_RUNTIME_DIR, mode 0700
    std::filesystem::path log;         // weston's --log
    std::filesystem::path output;      // weston's (and Xwayland's) standard output
    std::filesystem::path errors;      // and standard error
    std::string socket;                // WAYLAND_DISPLAY, relative to runtimeDir
    std::string display;               // Xwayland's, e.g. ":0"; empty without it
    std::optional<ChildProcess> weston;

    // Starts weston and waits until it takes Wayland clients and, with
    // Xwayland, until an X client can connect; then sets XDG_RUNTIME_DIR,
    // WAYLAND_DISPLAY, LIBGL_ALWAYS_SOFTWARE and (with Xwayland) DISPLAY in
    // this process for the children it starts. Throws, with weston's last log
    // lines, as soon as weston or Xwayland ends or reports a failure.
    explicit WestonServer(const WestonOptions& options = {});
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    // Polls weston's log up to `tries` times, 20 ms apart, for a line that
    // holds `text`; throws with the log's last lines once weston has ended.
    bool WaitForLog(const std::string& text, int tries);
    // The last `lines` lines of the log and of weston's own output.
    std::string LastLines(int lines = 20) const;

private:
    void Shutdown();
};

// The X desktop of the Xwayland cases: weston with Xwayland on an output
// that holds the largest window those cases make.
struct XwaylandServer {
    WestonServer weston;
    XwaylandServer();
};
