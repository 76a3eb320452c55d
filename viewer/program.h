// The viewer's own start-up, keys and banner.
#pragma once

// While on, every compile of the scene list moves the revolving pieces.
extern bool modelRotation;

void Init(int argc, char** argv);
void Keyboard(unsigned char key, int x, int y);
void PrintBanner();
