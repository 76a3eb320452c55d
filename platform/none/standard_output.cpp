// Platforms whose standard output writes the program's bytes as they are.
#include "platform.h"

void PrepareStandardOutput() {}
