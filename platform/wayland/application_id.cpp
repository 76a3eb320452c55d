// Wayland: the application ID (xdg_toplevel's app_id) reaches the patched
// freeglut through a variable it reads as it makes the window
// (patches/06-app-id.patch); the ID must outlive the window.
#include "platform.h"

extern "C" const char* fgWaylandAppId;

void SetApplicationId(const char* applicationId) { fgWaylandAppId = applicationId; }
