// quorvel-display: runs a command under a private display server, the same
// Xvfb or weston that the end-to-end cases start (xvfb_server.h,
// weston_server.h), for the scripts, the benchmark rooms and the browser
// suites, and stops the server when the command ends.
//   quorvel-display xvfb [--screen WxHxD] -- COMMAND [ARG...]
//   quorvel-display weston [--xwayland] [--size WxH] -- COMMAND [ARG...]
// The command gets DISPLAY (Xvfb, Xwayland), WAYLAND_DISPLAY and
// XDG_RUNTIME_DIR (weston) and LIBGL_ALWAYS_SOFTWARE=true; its exit status is
// the launcher's. A server that does not start ends the launcher with status
// 1 and the server's log, before the command runs; a usage error with 2.
#include "display_launcher.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <tuple>
#include <utility>

#include "child_process.h"
#include "xvfb_server.h"

namespace {

constexpr int kUsageStatus = 2;

// The command's process once it runs; a stopping signal that comes before
// is kept until then.
volatile sig_atomic_t commandPid = 0;
volatile sig_atomic_t pendingSignal = 0;

void PassOn(int signal) {
    if (commandPid > 0)
        kill(commandPid, signal);
    else
        pendingSignal = signal;
}

// SIGTERM (CTest's timeout, kill), SIGINT (^C) and SIGHUP go to the command,
// so that the launcher outlives it and stops its server.
void PassOnStoppingSignals() {
    struct sigaction action {};
    action.sa_handler = PassOn;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int Usage() {
    std::fputs("usage: quorvel-display xvfb [--screen WxHxD] -- COMMAND [ARG...]\n"
               "       quorvel-display weston [--xwayland] [--size WxH] -- COMMAND [ARG...]\n",
               stderr);
    return kUsageStatus;
}

int RunUnderXvfb(const std::string& screen, const std::vector<std::string>& command) {
    const ScratchDirectory scratch;
    std::optional<XvfbServer> server;
    try {
        server.emplace(screen, scratch.path / "xvfb.log");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quorvel-display: %s\n", failure.what());
        return kServerFailedStatus;
    }
    return RunCommand(command);
}

// The numbers of "WxH" or "WxHxD": COUNT whole numbers from 1 up, of at
// most five digits and no leading zero, parted by x. (No std::regex: g++ 12
// warns inside it under the sanitizers' optimisation.)
std::optional<std::vector<int>> ParseDimensions(const std::string& text, std::size_t count) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('x', start);
        const std::string digits = text.substr(start, end == std::string::npos ? end : end - start);
        const bool whole = !digits.empty() && digits.size() <= 5 && digits[0] != '0' &&
                           digits.find_first_not_of("0123456789") == std::string::npos;
        if (!whole || numbers.size() == count) return std::nullopt;
        numbers.push_back(std::stoi(digits));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto numbers = ParseDimensions(text, 2);
    if (!numbers) return std::nullopt;
    return std::make_pair((*numbers)[0], (*numbers)[1]);
}

bool IsScreen(const std::string& text) { return ParseDimensions(text, 3).has_value(); }

}  // namespace

int RunCommand(const std::vector<std::string>& command) {
    if (pendingSignal != 0) return 128 + pendingSignal;
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("quorvel-display: fork");
        return kServerFailedStatus;
    }
    if (pid == 0) {
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "quorvel-display: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    commandPid = pid;
    if (pendingSignal != 0) kill(pid, pendingSignal);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("quorvel-display: waitpid");
            return kServerFailedStatus;
        }
    }
    commandPid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char** argv) {
    PassOnStoppingSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto dashes = std::find(arguments.begin(), arguments.end(), "--");
    if (arguments.empty() || dashes == arguments.end() || dashes + 1 == arguments.end()) return Usage();
    const std::string& server = arguments.front();
    const std::vector<std::string> options(arguments.begin() + 1, dashes);
    const std::vector<std::string> command(dashes + 1, arguments.end());

    if (server == "xvfb") {
        std::string screen = "1024x768x24";
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i] != "--screen" || i + 1 == options.size() || !IsScreen(options[i + 1])) return Usage();
            screen = options[++i];
        }
        return RunUnderXvfb(screen, command);
    }
    if (server == "weston") {
        WestonRequest request;
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i] == "--xwayland") {
                request.xwayland = true;
                continue;
            }
            const auto size = options[i] == "--size" && i + 1 < options.size() ? ParseSize(options[++i]) : std::nullopt;
            if (!size) return Usage();
            std::tie(request.width, request.height) = *size;
        }
        return RunInWeston(request, command);
    }
    return Usage();
}
