// Starting and stopping the test's own Xvfb.
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The server writes its display number and a newline once it accepts
// clients; a server that fails to start closes the pipe without writing.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    char c = 0;
    pollfd waiting = {fd, POLLIN, 0};
    while (poll(&waiting, 1, 60000) > 0 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number;
}

// A server on the same number that was still shutting down can remove the
// new server's socket file after the new one made it, leaving a display that
// no client reaches.
bool HasSocket(const std::string& number) {
    struct stat status {};
    return stat(("/tmp/.X11-unix/X" + number).c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

void Stop(pid_t pid, int signal) {
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
}

// Starts Xvfb and returns its pid and display number ("" if it reported none).
std::pair<pid_t, std::string> StartServer(const std::string& screen) {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const std::string fdText = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execlp(QUORVEL_XVFB_PATH, QUORVEL_XVFB_PATH, "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    return {pid, number};
}

}  // namespace

XvfbServer::XvfbServer(const std::string& screen) {
    std::string number;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::tie(pid, number) = StartServer(screen);
        if (number.empty()) {
            Stop(pid, SIGKILL);
            throw std::runtime_error("Xvfb did not report a display");
        }
        if (HasSocket(number)) break;
        Stop(pid, SIGTERM);
        number.clear();
    }
    if (number.empty()) throw std::runtime_error("Xvfb's display lost its socket as it started, three times");
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "true", 1);
}

XvfbServer::~XvfbServer() {
    Stop(pid, SIGTERM);
    unsetenv("DISPLAY");
}
