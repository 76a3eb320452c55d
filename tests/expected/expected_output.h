// What the two programs are expected to print and show, written out from the
// texts themselves rather than taken from the programs' code: the viewer's
// banner, the window title, and the tracing build's start-up lines and the
// 65 lines of one compile. Unit and end-to-end tests compare with these.
#pragma once

#include <string>

std::string WindowTitle();
std::string ExpectedBanner();

std::string TraceStartup();
std::string TraceBlock();
