// What the files of the browser's own GLUT hand each other: main_loop.cpp
// runs the frames and takes the keys, window.cpp makes the window.
#pragma once

// Calls the program's reshape callback with the window's size, as a window
// shown for the first time gets it.
void ReshapeToWindow();
