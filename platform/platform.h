// What differs between the platforms the programs run on. Every folder below
// platform/ defines each of these functions for its own platform (a function
// a platform has no use for gets an empty body there), and the build links
// the folder of the platform it targets. None of them makes a GL, GLU or
// GLUT call.
#pragma once

// Gives the toolkit the name by which the desktop matches the window, which
// is yet to be made, to the program's desktop entry (Wayland's app_id, set
// as the window is made). Called before the toolkit starts; does nothing
// where the window is named after it is made (SetWindowClass).
void SetApplicationId(const char* applicationId);

// Names the current window for the desktop, as a shell matches a running
// window to its launcher (X11's WM_CLASS): the instance name and the class
// name; where the platform has one, it also gives the window the program's
// icon. Where there is no such name, no window or no display, it does nothing.
void SetWindowClass(const char* instanceName, const char* className);

// Readies standard output before a program writes its first byte to it, so
// that every platform writes the same bytes.
void PrepareStandardOutput();

// Tells whether the write to standard output that has just failed, failed
// because its reader has gone away (the read end of a pipe closed), as the
// platform reports that.
bool StandardOutputReaderGone();
