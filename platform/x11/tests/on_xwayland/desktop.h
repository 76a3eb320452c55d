// The X server of the Xwayland cases: weston of the test's own with Xwayland,
// the X server of a Wayland session.
#pragma once

#include "e2e_support.h"
#include "weston_server.h"

using Desktop = DesktopOn<XwaylandServer>;
