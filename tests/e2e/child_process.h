// Starting a built program as a child process with its output captured, and
// waiting for it to end by polling with an upper bound.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A scratch directory of the test's own, removed with everything in it.
struct ScratchDirectory {
    std::filesystem::path path;
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

struct Launch {
    std::vector<std::string> command;
    // Values to set in the child's environment; an empty optional removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;
    Environment environment;
    std::filesystem::path stdoutFile;  // standard output goes here, unless toPipe
    std::filesystem::path stderrFile;
    bool stdoutToPipe = false;         // then readFd of the child is its read end
    bool ignoreSigpipe = false;        // start the child with SIGPIPE ignored
};

// How a child ended, as waitpid reports it.
struct Ending {
    bool exited = false;
    int status = 0;  // exit status if exited, else the signal that killed it
};

struct ChildProcess {
    pid_t pid = -1;
    int readFd = -1;
    std::optional<Ending> ending;

    explicit ChildProcess(const Launch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running();
    // Polls up to `tries` times, `pauseMs` apart, for the child to end.
    std::optional<Ending> WaitForEnd(int tries, int pauseMs = 20);
    void CloseReadEnd();
};

std::string ReadFile(const std::filesystem::path& path);

// Polls up to `tries` times, `pauseMs` apart, until `ready` holds.
template <typename Condition>
bool PollUntil(Condition ready, int tries, int pauseMs = 20);

void PauseMs(int ms);

template <typename Condition>
bool PollUntil(Condition ready, int tries, int pauseMs) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (ready()) return true;
        PauseMs(pauseMs);
    }
    return ready();
}
