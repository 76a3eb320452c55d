// The X server of the end-to-end cases in their own suite and under Wine and
// qemu: an Xvfb of the test's own.
#pragma once

#include "e2e_support.h"
#include "xvfb_server.h"

using Desktop = DesktopOn<XvfbServer>;
