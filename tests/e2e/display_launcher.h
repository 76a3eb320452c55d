// The display launcher's parts (quorvel-display): the command it runs under a
// display server, and the weston sub-command, whose part a build without
// weston replaces with one that says so.
#pragma once

#include <string>
#include <vector>

// The launcher's status when its server does not start.
constexpr int kServerFailedStatus = 1;

// What the weston sub-command was asked for.
struct WestonRequest {
    bool xwayland = false;
    int width = 1024;
    int height = 768;
};

// Runs the command (looked up on PATH) with this process's environment,
// passes on the signals that end a run, and gives its exit status, or 128
// and the signal's number if a signal ended it, as a shell does.
int RunCommand(const std::vector<std::string>& command);

// Runs the command in a weston of its own (display_launcher_weston.cpp).
int RunInWeston(const WestonRequest& request, const std::vector<std::string>& command);
