// Platforms whose windows carry no class name for the desktop.
#include "platform.h"

void SetWindowClass(const char*, const char*) {}
