// A Desktop's weston with Xwayland, in a build that found weston.
#include "desktop.h"
#include "weston_server.h"

void StopXwayland::operator()(XwaylandServer* server) const { delete server; }

std::unique_ptr<XwaylandServer, StopXwayland> StartXwayland() {
    return std::unique_ptr<XwaylandServer, StopXwayland>(new XwaylandServer);
}
