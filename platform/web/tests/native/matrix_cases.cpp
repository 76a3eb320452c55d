/*
 * Builds short sequences of matrix calls that leave a known result on top of the modelview and
 * projection stacks, for the caller to read back and compare. Each entry in the table is a
 * captureless lambda, so it fits a plain function pointer, and shares no state with the others but
 * the GL context's own stacks. StartAfresh has to run before each case, because cases may leave
 * pushed levels or the projection mode behind. The helpers start from the current matrix, except
 * that Perspective first resets the projection.
 */
#include "matrix_cases.h"

#include <GL/glu.h>

#include <initializer_list>

namespace matrixcases {

namespace {

constexpr int kDeeperThanAnyStack = 40;

void Perspective(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The cast keeps the division out of integers: 640 by 480 gives 1.333 rather than 1, and 1 by
    // 1000 gives 0.001 rather than 0.
    gluPerspective(40.0, static_cast<double>(width) / height, 0.5, 20.0);
    glMatrixMode(GL_MODELVIEW);
}

// The viewer's frame: its projection for a window of 640 by 480 and its
// modelview for the camera's angle, axis and bob of one frame.
void ViewerFrame(GLfloat angle, GLfloat axisK, GLfloat bob) {
    Perspective(640, 480);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    glRotatef(angle, axisK, axisK, axisK);
    // Two moves rather than one of the summed distance: each call rounds in single precision, so
    // merging them could change the last bits of the result.
    glTranslatef(0.0f, -bob, 0.0f);
    glTranslatef(0.0f, -1.2f, 0.0f);
    glPushMatrix();
}

// A turn about one axis onto a matrix that is already turned and moved, so
// that every element of the product counts.
void AxisTurn(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    glTranslatef(1.0f, 2.0f, 3.0f);
    glRotatef(33.0f, 1.0f, 2.0f, 3.0f);
    glRotatef(angle, x, y, z);
}

// Each push followed by a step along x, so that each level of the stack
// holds another matrix; then some pops.
void PushSteps(int pushes, int pops) {
    // A push onto a full stack is refused, but the step after it still moves the top. On a stack
    // 32 deep, 40 pushes leave the top at x = 40 with 30 beneath it, and 5 pops then uncover 26;
    // were no push refused, it would be 35.
    for (int i = 0; i < pushes; ++i) {
        glPushMatrix();
        glTranslatef(1.0f, 0.0f, 0.0f);
    }
    for (int i = 0; i < pops; ++i) glPopMatrix();
}

// Column-major, with a bottom row of 0, 0.01, 0, 1, so the product is no mere turn and move.
// Values such as 0.1 and 1.0 / 3 have no exact single-precision form, so the rounding of doubles
// counts too.
const GLdouble kUneven[16] = {0.1, 0.2, -0.3, 0.0, 1.0 / 3, 0.7, 0.25, 0.01, -2.5, 0.125, 0.9, 0.0, 1e-3, -4.0, 7.0, 1.0};

}  // namespace

void StartAfresh() {
    // The modelview comes last so that it stays the current mode.
    for (const GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(mode);
        // Pops past the last matrix only raise GL's underflow error and leave it in place, so the
        // depth need not be known.
        for (int i = 0; i < kDeeperThanAnyStack; ++i) glPopMatrix();
        glLoadIdentity();
    }
}

// clang-format off
const Case kCases[] = {
    {"viewer_first_frame", [] { ViewerFrame(0.0f, 1.2f, 0.1f); }, true},
    {"viewer_second_frame", [] { ViewerFrame(2.0f, 1.21f, 0.099f); }, true},
    // The first of the viewer's angles at which the browser's sine, rounded
    // to single precision, is one unit in the last place from the C
    // library's sinf (docs/platforms.md#in-the-browser).
    {"viewer_eleventh_frame", [] { ViewerFrame(22.0f, 1.3f, 0.09f); }, true},
    {"viewer_quarter_turn", [] { ViewerFrame(90.0f, 1.5f, 0.05f); }, true},
    {"viewer_half_turn", [] { ViewerFrame(180.0f, 0.8f, 0.1f); }, true},
    {"viewer_last_degrees", [] { ViewerFrame(358.0f, 0.81f, 0.0995f); }, true},
    {"viewer_twentieth_turn_round", [] { ViewerFrame(7200.0f, 1.3f, 0.1005f); }, true},
    {"viewer_after_an_hour", [] { ViewerFrame(432002.0f, 1.25f, 0.0991f); }, true},
    {"viewer_far_frame", [] { ViewerFrame(9876544.0f, 0.97f, 0.1f); }, true},
    {"perspective_square", [] { Perspective(300, 300); }, true},
    {"perspective_wide", [] { Perspective(1920, 1080); }, true},
    {"perspective_tall", [] { Perspective(1, 1000); }, true},
    {"perspective_onto_a_turn", [] {
        glMatrixMode(GL_PROJECTION);
        glRotatef(10.0f, 0.0f, 1.0f, 0.0f);
        gluPerspective(60.0, 4.0 / 3.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(0.0f, 0.0f, -5.0f);
    }, true},
    {"perspective_no_depth_range", [] {
        glMatrixMode(GL_PROJECTION);
        glTranslatef(0.5f, 0.0f, 0.0f);
        // Near and far planes both at 2 leave no depth range to divide by; GLU then returns
        // without touching the matrix, and the move of 0.5 remains.
        gluPerspective(40.0, 1.0, 2.0, 2.0);
    }, false},
    {"perspective_no_field_of_view", [] { glMatrixMode(GL_PROJECTION); gluPerspective(0.0, 1.0, 0.5, 20.0); }, false},
    {"perspective_no_aspect", [] { glMatrixMode(GL_PROJECTION); gluPerspective(40.0, 0.0, 0.5, 20.0); }, false},
    {"translate", [] { glTranslatef(0.1f, -0.2f, 0.3f); glTranslatef(1.0f / 3, 5.0f, -7.0f); }, false},
    {"load_identity", [] { glTranslatef(1.0f, 2.0f, 3.0f); glRotatef(20.0f, 1.0f, 1.0f, 0.0f); glLoadIdentity(); }, false},
    {"turn_about_x", [] { AxisTurn(30.0f, 1.0f, 0.0f, 0.0f); }, false},
    {"turn_about_minus_x", [] { AxisTurn(30.0f, -2.0f, 0.0f, 0.0f); }, false},
    {"turn_about_y", [] { AxisTurn(90.0f, 0.0f, 1.0f, 0.0f); }, false},
    {"turn_about_minus_y", [] { AxisTurn(270.0f, 0.0f, -1.0f, 0.0f); }, false},
    {"turn_about_z", [] { AxisTurn(-45.0f, 0.0f, 0.0f, 3.0f); }, false},
    {"turn_about_minus_z", [] { AxisTurn(123.0f, 0.0f, 0.0f, -0.5f); }, false},
    {"turn_about_uneven_axis", [] { AxisTurn(77.0f, 2.0f, -3.0f, 6.0f); }, false},
    {"turn_about_too_short_axis", [] { AxisTurn(50.0f, 5e-5f, 5e-5f, 5e-5f); }, false},
    {"turn_of_nothing", [] { AxisTurn(0.0f, 1.0f, 1.0f, 1.0f); }, false},
    {"turn_of_small_angle", [] { AxisTurn(1e-3f, 1.0f, 1.0f, 1.0f); }, false},
    {"multiply_doubles", [] { glTranslatef(1.0f, 2.0f, 3.0f); glMultMatrixd(kUneven); }, false},
    {"push_pop_restores", [] {
        glTranslatef(0.0f, 0.0f, -5.0f);
        glPushMatrix();
        glRotatef(40.0f, 1.0f, 1.0f, 1.0f);
        glPushMatrix();
        glTranslatef(9.0f, 9.0f, 9.0f);
        // Drops only the move by 9; the turn made after the first push stays, as that push is
        // never popped.
        glPopMatrix();
        glTranslatef(0.0f, 1.0f, 0.0f);
    }, false},
    {"push_pop_after_pop", [] {
        glPushMatrix();
        glRotatef(40.0f, 1.0f, 1.0f, 1.0f);
        glPopMatrix();
        glTranslatef(0.0f, 1.0f, 0.0f);
    }, false},
    {"modelview_stack_full", [] { PushSteps(kDeeperThanAnyStack, 5); }, false},
    {"modelview_stack_emptied", [] { PushSteps(3, 10); glTranslatef(0.0f, 2.0f, 0.0f); }, false},
    {"projection_stack_full", [] { glMatrixMode(GL_PROJECTION); PushSteps(kDeeperThanAnyStack, 5); }, false},
    {"projection_stack_emptied", [] {
        glMatrixMode(GL_PROJECTION);
        PushSteps(2, 6);
        glTranslatef(0.0f, 0.0f, 2.0f);
    }, false},
    {"stacks_apart", [] {
        glTranslatef(1.0f, 0.0f, 0.0f);
        glMatrixMode(GL_PROJECTION);
        glTranslatef(0.0f, 1.0f, 0.0f);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        // The modelview stack holds a single matrix here, so this pop is refused and the move
        // along x stays, although the projection stack has a level to spare.
        glPopMatrix();
        glRotatef(15.0f, 0.0f, 0.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    }, false},
};
// clang-format on

const int kCaseCount = static_cast<int>(sizeof kCases / sizeof kCases[0]);

}  // namespace matrixcases
