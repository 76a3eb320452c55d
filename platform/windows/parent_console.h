// The Windows viewer is a GUI program (platform/windows/subsystem.cmake):
// Windows gives it no console, and started from a console it gets no
// standard handles unless its output is redirected.
#pragma once

#include <windows.h>

// Whether a standard handle leads anywhere: a program started without one
// has none (null) or an invalid one.
bool IsUsableStandardHandle(HANDLE handle);

// Started from a console with standard output or standard error leading
// nowhere, writes them to that console instead; a redirected stream keeps
// its file or pipe, and a program with no console above it (started from
// the Start menu or Explorer) writes its banner nowhere, as before.
void WriteToParentConsole();
