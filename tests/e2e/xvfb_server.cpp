// Starting and stopping the test's own Xvfb.
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "child_process.h"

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

}  // namespace

XvfbServer::XvfbServer(const std::string& screen) : XvfbServer(screen, "/dev/null") {}

XvfbServer::XvfbServer(const std::string& screen, const std::filesystem::path& log) {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const std::string fdText = std::to_string(fds[1]);
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // -noreset: a server that resets as its last client leaves drops a
        // client that connects meanwhile.
        execlp(QUORVEL_XVFB_PATH, QUORVEL_XVFB_PATH, "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::string message = "Xvfb did not report a display";
        if (log != "/dev/null") message += ":\n" + ReadFile(log);
        throw std::runtime_error(message);
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "true", 1);
}

XvfbServer::~XvfbServer() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    unsetenv("DISPLAY");
}
