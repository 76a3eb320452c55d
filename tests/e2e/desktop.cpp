// Starting a case's X server, the one the run or the case names.
#include "desktop.h"

namespace {

std::optional<XvfbServer> XvfbFor(DesktopServer server, const std::string& screen) {
    if (server != DesktopServer::Xvfb) return std::nullopt;
    return std::optional<XvfbServer>(std::in_place, screen);
}

}  // namespace

Desktop::Desktop(DesktopServer server, const std::string& screen)
    : xvfb(XvfbFor(server, screen)), xwayland(server == DesktopServer::Xwayland ? StartXwayland() : nullptr) {}
