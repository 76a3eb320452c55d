// Starting and stopping the test's own weston, with or without Xwayland.
#include "weston_server.h"

#include <X11/Xlib.h>
#include <sched.h>
#include <wayland-client-core.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kSocketName = "wayland-quorvel";
constexpr const char* kXSocketFolder = "/tmp/.X11-unix";
// Bound of the wait for weston to end once it is told to, 20 ms apart.
constexpr int kStopTries = 6000;

// What weston's log says when it gives up on Xwayland: the server could not
// be started, or ended before it took its first client.
const char* const kXwaylandFailures[] = {"xserver crashing too fast", "xserver exited",
                                         "Failed to spawn the Xwayland server", "Failed to fork to spawn xserver"};

std::string LastLinesOf(const std::string& text, int lines) {
    std::size_t from = text.size();
    if (from > 0 && text[from - 1] == '\n') --from;
    for (int seen = 0; from > 0; --from) {
        if (text[from - 1] == '\n' && ++seen == lines) break;
    }
    return text.substr(from);
}

// Gives Xwayland an X socket folder and abstract sockets that no process
// outside this one's namespaces sees, once per process: the process enters a
// mount and network namespace of its own before it mounts a tmpfs on the
// folder, so that the mount can never hide another X server's sockets, however
// the test was started. Where CTest has started the test under unshare this
// is a namespace inside that one. Servers started by this process before
// stay in the namespaces it leaves, out of its reach.
void EnterPrivateXSocketFolder() {
    static bool entered = false;
    if (entered) return;
    if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
        throw std::runtime_error(std::string("cannot enter a mount and network namespace of its own (") +
                                 std::strerror(errno) +
                                 "): run the test under `unshare -mn` as root, `unshare -rmn` otherwise");
    }
    // Mounts made here stay here, even where / is a shared mount.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        throw std::runtime_error(std::string("cannot make the mounts private: ") + std::strerror(errno));
    std::error_code ignored;
    std::filesystem::create_directories(kXSocketFolder, ignored);
    if (mount("tmpfs", kXSocketFolder, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "mode=1777") != 0)
        throw std::runtime_error(std::string("cannot mount a tmpfs on ") + kXSocketFolder + ": " +
                                 std::strerror(errno));
    entered = true;
}

std::string XwaylandDisplay(const std::string& log) {
    const std::string marker = "xserver listening on display ";
    const std::size_t at = log.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t from = at + marker.size();
    const std::size_t end = log.find_first_not_of(":0123456789", from);
    return log.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

bool AcceptsConnections(const std::filesystem::path& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Weston answers a client's first round trip from its event loop, which it
// enters once its backend, shell and modules are loaded; a weston that fails
// on the way closes the connection instead.
bool AnswersRoundTrip(const std::filesystem::path& socketPath) {
    wl_display* connection = wl_display_connect(socketPath.c_str());
    if (connection == nullptr) return false;
    const bool answered = wl_display_roundtrip(connection) >= 0;
    wl_display_disconnect(connection);
    return answered;
}

// A child that connects to the X display once and ends with 0 if it could:
// weston starts Xwayland on the first X client, and a connection that the
// server never takes would block this process, so the child blocks instead.
pid_t StartXProbe(const std::string& display) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        Display* connection = XOpenDisplay(display.c_str());
        _exit(connection != nullptr ? 0 : 1);
    }
    return pid;
}

// The processes that `pid` has started and that still run.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    const std::string id = std::to_string(pid);
    std::istringstream list(ReadFile("/proc/" + id + "/task/" + id + "/children"));
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;) children.push_back(child);
    return children;
}

void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

WestonServer::WestonServer(const WestonOptions& options) {
    // Weston's children come to this process when weston ends (Shutdown).
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (options.xwayland) EnterPrivateXSocketFolder();
    runtimeDir = scratch.path / "runtime";
    std::filesystem::create_directory(runtimeDir);
    std::filesystem::permissions(runtimeDir, std::filesystem::perms::owner_all);
    log = scratch.path / "weston.log";
    output = scratch.path / "weston.out";
    errors = scratch.path / "weston.err";
    const std::filesystem::path config = scratch.path / "weston.ini";
    {
        std::ofstream ini(config);
        if (!options.xwaylandPath.empty()) ini << "[xwayland]\npath=" << options.xwaylandPath << "\n";
    }

    Launch launch;
    launch.command = {QUORVEL_WESTON_PATH,
                      "--backend=headless-backend.so",
                      "--use-gl",
                      "--width=" + std::to_string(options.width),
                      "--height=" + std::to_string(options.height),
                      "--idle-time=0",
                      "--config=" + config.string(),
                      "--socket=" + std::string(kSocketName),
                      "--log=" + log.string()};
    if (options.xwayland) launch.command.push_back("--xwayland");
    if (!options.shell.empty()) launch.command.push_back("--shell=" + options.shell);
    if (!options.modules.empty()) {
        std::string list;
        for (const std::string& module : options.modules) list += (list.empty() ? "" : ",") + module;
        launch.command.push_back("--modules=" + list);
    }
    launch.environment = {{"XDG_RUNTIME_DIR", runtimeDir.string()},
                          {"LIBGL_ALWAYS_SOFTWARE", "true"},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"WAYLAND_SOCKET", std::nullopt},
                          {"DISPLAY", std::nullopt},
                          // What the sanitizer build preloads into the programs under test.
                          {"LD_PRELOAD", std::nullopt}};
    for (const auto& [name, value] : options.environment) launch.environment[name] = value;
    launch.stdoutFile = output;
    launch.stderrFile = errors;
    weston.emplace(launch);

    const auto fail = [this](const std::string& what) {
        const std::string message = what + "\n" + LastLines();
        Shutdown();
        throw std::runtime_error(message);
    };
    socket = kSocketName;
    const int tries = options.startTries;
    if (!PollUntil([&] { return !weston->Running() || AcceptsConnections(runtimeDir / socket); }, tries) ||
        !weston->Running() || !AnswersRoundTrip(runtimeDir / socket)) {
        // A weston that has closed the connection is about to end: its
        // status belongs in the message.
        weston->WaitForEnd(kStopTries);
        fail("weston did not start:");
    }
    if (options.xwayland) {
        if (!WaitForLog("xserver listening on display", tries)) fail("weston did not start Xwayland:");
        display = XwaylandDisplay(ReadFile(log));
        const pid_t probe = StartXProbe(display);
        std::optional<int> probeStatus;
        std::string failure;
        PollUntil(
            [&] {
                int status = 0;
                if (waitpid(probe, &status, WNOHANG) == probe) probeStatus = status;
                const std::string text = ReadFile(log);
                for (const char* line : kXwaylandFailures)
                    if (text.find(line) != std::string::npos) failure = line;
                return probeStatus || !failure.empty() || !weston->Running();
            },
            tries);
        if (!probeStatus) Stop(probe);
        if (!probeStatus || !WIFEXITED(*probeStatus) || WEXITSTATUS(*probeStatus) != 0)
            fail("Xwayland did not take a client on " + display + ":");
    }

    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "true", 1);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

WestonServer::~WestonServer() {
    Shutdown();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
}

// SIGTERM lets weston stop Xwayland and remove its sockets and lock file.
// Weston ends before the programs it started (Xwayland, its shell's clients)
// have ended; this process, their reaper once weston is gone, waits for them,
// so that none is left behind as a zombie.
void WestonServer::Shutdown() {
    std::vector<pid_t> children;
    if (weston && weston->Running()) {
        children = ChildrenOf(weston->pid);
        kill(weston->pid, SIGTERM);
        weston->WaitForEnd(kStopTries);
    }
    weston.reset();  // kills it if it is still there
    for (const pid_t child : children) {
        // 0 while it runs; its pid once reaped, or -1 where it is not this
        // process's to reap.
        if (!PollUntil([child] { return waitpid(child, nullptr, WNOHANG) != 0; }, kStopTries)) Stop(child);
    }
}

bool WestonServer::WaitForLog(const std::string& text, int tries) {
    const auto logged = [&] { return ReadFile(log).find(text) != std::string::npos; };
    PollUntil([&] { return logged() || !weston->Running(); }, tries);
    // Read once more: weston may have written the line just before it ended.
    if (logged()) return true;
    if (!weston->Running()) throw std::runtime_error("weston ended before its log said \"" + text + "\":\n" + LastLines());
    return false;
}

std::string WestonServer::LastLines(int lines) const {
    std::ostringstream text;
    text << "--- last lines of weston's log:\n" << LastLinesOf(ReadFile(log), lines) << "\n";
    text << "--- last lines of weston's standard output:\n" << LastLinesOf(ReadFile(output), lines) << "\n";
    text << "--- last lines of weston's standard error:\n" << LastLinesOf(ReadFile(errors), lines);
    if (weston && weston->ending) {
        text << "\n--- weston " << (weston->ending->exited ? "exited with status " : "was killed by signal ")
             << weston->ending->status;
    }
    return text.str();
}

namespace {

WestonOptions WithXwayland() {
    WestonOptions options;
    options.xwayland = true;
    return options;
}

}  // namespace

XwaylandServer::XwaylandServer() : weston(WithXwayland()) {}
