// The display launcher of a build that found no weston or wayland-client.
#include <cstdio>

#include "display_launcher.h"

int RunInWeston(const WestonRequest&, const std::vector<std::string>&) {
    std::fputs("quorvel-display: built without weston (tools/setup.sh wayland, then configure again)\n", stderr);
    return kServerFailedStatus;
}
