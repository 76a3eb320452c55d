// Child processes of the end-to-end tests: start, poll, and clean up by pid.
#include "child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts one program per object with its output going to files or a pipe, then tracks it by pid
// until it has ended. The constructor prepares the arguments, environment and descriptors, forks
// and executes. After that, Running is the one place that records how the child ended; WaitForEnd
// polls it, and the destructor asks it whether there is still something to kill.
extern char** environ;

namespace {

std::vector<std::string> ChildEnvironment(const Launch& launch) {
    std::map<std::string, std::string> values;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos) values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : launch.environment) {
        if (value)
            values[name] = *value;
        else
            values.erase(name);
    }
    std::vector<std::string> result;
    result.reserve(values.size());
    for (const auto& [name, value] : values) {
        result.push_back(name);
        result.back().append(1, '=').append(value);
    }
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

Ending Decode(int status) {
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
    return {false, WTERMSIG(status)};
}

}  // namespace

void PauseMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-e2e-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern holds the real directory name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::filesystem::remove_all(path, ignored);
}

ChildProcess::ChildProcess(const Launch& launch) {
    std::vector<std::string> arguments = launch.command;
    std::vector<std::string> environment = ChildEnvironment(launch);
    // Everything that allocates memory is done before the fork; the child then makes only plain
    // system calls until it executes.
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    // Close-on-exec, so that the child keeps only the copies made by dup2 and
    // a later child never holds this one's pipe open.
    int pipeFds[2] = {-1, -1};
    if (launch.stdoutToPipe && pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    constexpr int kOutputFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    const int outFd = launch.stdoutToPipe ? pipeFds[1] : open(launch.stdoutFile.c_str(), kOutputFlags, 0644);
    const int errFd = open(launch.stderrFile.c_str(), kOutputFlags, 0644);
    if (outFd < 0 || errFd < 0) throw std::runtime_error("cannot open the child's output files");

    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A console tool starts with the default SIGPIPE action unless its
        // parent chose otherwise; the test process may have its own setting.
        signal(SIGPIPE, launch.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve failed. _exit leaves out the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    // With a pipe, the parent must give up its write end, or reading would never meet the end of
    // the file.
    close(outFd);
    close(errFd);
    readFd = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    CloseReadEnd();
    // Only a child not yet reaped is killed, and the blocking wait then removes its zombie.
    if (Running()) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

bool ChildProcess::Running() {
    // Once reaped, the pid may belong to another process, so it is never waited for again.
    if (ending) return false;
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == pid) ending = Decode(status);
    return !ending;
}

std::optional<Ending> ChildProcess::WaitForEnd(int tries, int pauseMs) {
    PollUntil([this] { return !Running(); }, tries, pauseMs);
    // Still empty if the tries ran out first.
    return ending;
}

void ChildProcess::CloseReadEnd() {
    if (readFd >= 0) close(readFd);
    readFd = -1;
}

// Buffer to buffer, not a character at a time: the waits read a growing
// trace every few milliseconds.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
