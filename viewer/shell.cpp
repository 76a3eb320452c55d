// Window, render state, reshape handling and the frame, shared by both programs.
#include "shell.h"

#include "gl.h"
#include "piece.h"
#include "platform.h"
#include "settings.h"

ViewAnimation view;

namespace {

// The oscillators reverse at these bounds, compared in double precision.
constexpr double kUpperBound = 1.5;
constexpr double kLowerBound = 0.8;

bool OutsideBounds(float value) { return value >= kUpperBound || value <= kLowerBound; }

}  // namespace

void AdvanceCamera(ViewAnimation& state) {
    if (state.cameraRotation) state.cameraAngle = state.cameraAngle + 2;
}

void SwingAxis(ViewAnimation& state) {
    if (!state.axisSwing) return;
    state.axisK = state.axisK + state.axisKStep;
    if (OutsideBounds(state.axisK)) state.axisKStep = -state.axisKStep;
}

// bob starts below the lower bound, so in practice its step flips every frame.
void Bob(ViewAnimation& state) {
    if (!state.bobbing) return;
    state.bob = state.bob - state.bobStep;
    if (OutsideBounds(state.bob)) state.bobStep = -state.bobStep;
}

void OpenWindow(int* argc, char** argv, const WindowClass& windowClass) {
    SetApplicationId(windowClass.applicationId);
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutCreateWindow(kWindowTitle);
    SetWindowClass(windowClass.instanceName, windowClass.className);
}

void SetRenderState() {
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Registers the callbacks and hands control to the toolkit for good. The idle
// callback is the frame itself: a new frame whenever no event is waiting.
void RunMainLoop(void (*keyboard)(unsigned char key, int x, int y)) {
    glutDisplayFunc(Display);
    glutReshapeFunc(Reshape);
    glutKeyboardFunc(keyboard);
    glutIdleFunc(Display);
    glutMainLoop();
}

void Reshape(int width, int height) {
    if (height == 0 || width == 0) return;  // minimised: keep the last projection
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / height, 0.5, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
    glPointSize(static_cast<float>(width / 200.0));
}

// Shows the list compiled at the end of the previous frame, then compiles the
// next one from the pieces' current vertices.
void Display() {
    AdvanceCamera(view);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    SwingAxis(view);
    glRotatef(view.cameraAngle, view.axisK, view.axisK, view.axisK);
    Bob(view);
    glTranslatef(0.0f, -view.bob, 0.0f);
    glTranslatef(0.0f, -1.2f, 0.0f);
    glPushMatrix();
    glCallList(sceneList);
    glPopMatrix();
    glFlush();
    CompileSceneList();
    glutSwapBuffers();
}
