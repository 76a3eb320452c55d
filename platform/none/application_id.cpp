// Platforms whose toolkit names the window without an ID given beforehand.
#include "platform.h"

void SetApplicationId(const char*) {}
