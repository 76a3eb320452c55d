// Reading the settings of a run and checking that what it starts is there.
#include "run_settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// Keeps one set of run settings for the whole process and checks them against the machine.
// ParseRunSettings only turns arguments into a value; SetThisRun has to store it before ThisRun or
// MissingForThisRun can see it. Until then both work with the defaults. The object is made on
// first use, so it is ready whichever function is called first.
RunSettings& Current() {
    static RunSettings settings;
    return settings;
}

// The value of `--name=VALUE` in `argument`, if it is that option.
std::optional<std::string> OptionValue(const std::string& argument, const std::string& name) {
    const std::string prefix = "--" + name + "=";
    // Searching backwards from position 0 can match only at the start. "--suffix=" yields an empty
    // value, while "--suffix" without the equals sign is not this option.
    if (argument.rfind(prefix, 0) != 0) return std::nullopt;
    return argument.substr(prefix.size());
}

bool IsExecutable(const std::filesystem::path& file) {
    // The file type is tested too, because a directory can also pass the X_OK check.
    return std::filesystem::is_regular_file(file) && access(file.c_str(), X_OK) == 0;
}

// A program named with a folder is that file; one named alone is looked for
// on PATH, as the runner's exec will look for it.
bool ProgramFound(const std::string& program) {
    if (program.find('/') != std::string::npos) return IsExecutable(program);
    const char* path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "" : path);
    // Empty entries of PATH, as in "/bin::/usr/bin", are skipped.
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && IsExecutable(std::filesystem::path(folder) / program)) return true;
    return false;
}

}  // namespace

ParsedSettings ParseRunSettings(const std::vector<std::string>& arguments) {
    ParsedSettings parsed;
    RunSettings& settings = parsed.settings;
    // Arguments are read from left to right and the first wrong one ends the parse, so the
    // settings returned with an error may be half filled. A repeated option replaces its earlier
    // value, except "needs", which collects them.
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--") {
            // Everything after "--" goes to the runner unread, even words that look like options
            // of this run. A "--" at the very end leaves the runner empty.
            settings.runner.assign(arguments.begin() + static_cast<long>(at) + 1, arguments.end());
            break;
        }
        if (const auto server = OptionValue(argument, "server")) {
            if (*server != "xvfb" && *server != "xwayland") {
                parsed.error = "--server is xvfb or xwayland, not " + *server;
                return parsed;
            }
            settings.server = *server == "xwayland" ? DesktopServer::Xwayland : DesktopServer::Xvfb;
        } else if (const auto folder = OptionValue(argument, "programs")) {
            settings.programs = *folder;
        } else if (const auto suffix = OptionValue(argument, "suffix")) {
            settings.suffix = *suffix;
        } else if (const auto slowdown = OptionValue(argument, "slowdown")) {
            // At most five digits are accepted, so std::stoi sees no more than 99999 and can
            // neither overflow nor throw.
            const bool digits = !slowdown->empty() && slowdown->size() < 6 &&
                                slowdown->find_first_not_of("0123456789") == std::string::npos;
            // Malformed text becomes 0 and shares the error for numbers below 1: "4x" and "-1" are
            // refused just like "0".
            settings.slowdown = digits ? std::stoi(*slowdown) : 0;
            if (settings.slowdown < 1) {
                parsed.error = "--slowdown is a whole number from 1, not " + *slowdown;
                return parsed;
            }
        } else if (const auto counter = OptionValue(argument, "frame-counter")) {
            settings.frameCounter = *counter;
        } else if (const auto program = OptionValue(argument, "needs")) {
            settings.needs.push_back(*program);
        } else {
            parsed.error = "unknown argument " + argument;
            return parsed;
        }
    }
    return parsed;
}

const RunSettings& ThisRun() { return Current(); }

// References handed out earlier by ThisRun() refer to this same object and show the new values; a
// caller who wants the old ones must have copied them.
void SetThisRun(RunSettings settings) { Current() = std::move(settings); }

std::optional<std::string> MissingForThisRun() {
    const RunSettings& run = ThisRun();
    if (!run.programs.empty()) {
        for (const char* program : {"quorvel", "quorvel-trace"}) {
            // The suffix joins the name before the folder is added: "bin", "quorvel" and ".exe"
            // give "bin/quorvel.exe". Only existence is tested, not the execute permission.
            const std::filesystem::path file = std::filesystem::path(run.programs) / (program + run.suffix);
            if (!std::filesystem::exists(file)) return file.string() + " does not exist: build that tree to run these cases";
        }
    }
    std::vector<std::string> programs = run.needs;
    // Only the first word of the runner is a program to look for; the rest are its arguments. It
    // goes in front, so a missing runner is reported before a missing entry of "needs".
    if (!run.runner.empty()) programs.insert(programs.begin(), run.runner.front());
    for (const std::string& program : programs) {
        if (ProgramFound(program)) continue;
        if (program.find('/') != std::string::npos) return program + " is missing or not executable";
        return program + " is not installed (not found on PATH): install it to run these cases";
    }
    return std::nullopt;
}
