// The tracing build's own start-up and keys.
#pragma once

void Init(int argc, char** argv);
void Keyboard(unsigned char key, int x, int y);
