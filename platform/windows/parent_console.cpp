#include "parent_console.h"

#include <cstdio>

bool IsUsableStandardHandle(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void WriteToParentConsole() {
    const bool outputUsable = IsUsableStandardHandle(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errorUsable = IsUsableStandardHandle(GetStdHandle(STD_ERROR_HANDLE));
    if (outputUsable && errorUsable) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // "CONOUT$" is the attached console's screen; the C runtime's streams
    // started without a handle and are opened on it anew.
    if (!outputUsable) std::freopen("CONOUT$", "w", stdout);
    if (!errorUsable) std::freopen("CONOUT$", "w", stderr);
}
