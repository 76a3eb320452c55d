// A build without weston has no Xwayland to start: a run that asks for it
// fails at its first Desktop, saying why.
#include <stdexcept>

#include "desktop.h"

// Never handed a server: StartXwayland makes none.
void StopXwayland::operator()(XwaylandServer*) const {}

std::unique_ptr<XwaylandServer, StopXwayland> StartXwayland() {
    throw std::runtime_error("this build found no weston and wayland-client (tools/setup.sh wayland): no Xwayland");
}
