// The display launcher's weston: the end-to-end cases' WestonServer. With
// Xwayland it gives the command a mount and network namespace of its own,
// with a private X socket folder, as the server does for a test process;
// where the launcher does not run as root, it first enters a user namespace
// in which it is, as `unshare -r` does.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>

#include "display_launcher.h"
#include "weston_server.h"

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    file.close();
    return !file.fail();
}

// Maps this process's user and group to root in a new user namespace, which
// may then make mount and network namespaces.
bool EnterUserNamespace() {
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (unshare(CLONE_NEWUSER) != 0) {
        std::fprintf(stderr, "quorvel-display: cannot enter a user namespace: %s\n", std::strerror(errno));
        return false;
    }
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1\n") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1\n")) {
        std::fputs("quorvel-display: cannot map the user into its namespace\n", stderr);
        return false;
    }
    return true;
}

}  // namespace

int RunInWeston(const WestonRequest& request, const std::vector<std::string>& command) {
    if (request.xwayland && geteuid() != 0 && !EnterUserNamespace()) return kServerFailedStatus;
    WestonOptions options;
    options.width = request.width;
    options.height = request.height;
    options.xwayland = request.xwayland;
    std::optional<WestonServer> weston;
    try {
        weston.emplace(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quorvel-display: %s\n", failure.what());
        return kServerFailedStatus;
    }
    return RunCommand(command);
}
