// The start-up, reshape and frame code that both programs share: the window,
// the fixed render state, the view animation and the frame itself.
#pragma once

// The view animation. The floats are single-precision accumulators: every
// step is made per frame and rounded as it is stored.
struct ViewAnimation {
    bool cameraRotation = true;  // cameraAngle grows by 2 degrees a frame
    bool bobbing = true;         // bob steps by bobStep
    bool axisSwing = true;       // axisK steps by axisKStep
    float bob = 0.1f;            // the figure is moved down by this along y
    float bobStep = 0.001f;
    float axisK = 1.2f;          // the view turns about (axisK, axisK, axisK)
    float axisKStep = 0.01f;
    float cameraAngle = 0.0f;    // degrees, never reduced modulo 360
};

extern ViewAnimation view;

// Advances the view animation by one frame: steps 1, 5 and 7 of a frame.
void AdvanceCamera(ViewAnimation& state);
void SwingAxis(ViewAnimation& state);
void Bob(ViewAnimation& state);

// The names by which the desktop knows a program's window: the instance
// name and the class name of X11's WM_CLASS, and the ID of Wayland's app_id
// (the desktop entry's name where the program has one).
struct WindowClass {
    const char* instanceName;
    const char* className;
    const char* applicationId;
};

// Start-up steps, in the order each program's Init calls them.
void OpenWindow(int* argc, char** argv, const WindowClass& windowClass);
void SetRenderState();
void RunMainLoop(void (*keyboard)(unsigned char key, int x, int y));

void Reshape(int width, int height);
void Display();
