// A null sink for the GL, GLU and GLUT calls of the scene core and the shell:
// each does nothing, so a benchmark measures only the program's own work.
#include "gl.h"

namespace {

constexpr GLuint kListName = 1;  // any non-zero name, so that compiles record

}  // namespace

extern "C" {

void glBegin(GLenum) {}
void glEnd() {}
void glColor3f(GLfloat, GLfloat, GLfloat) {}
void glVertex3f(GLfloat, GLfloat, GLfloat) {}
GLuint glGenLists(GLsizei) { return kListName; }
void glNewList(GLuint, GLenum) {}
void glEndList() {}
void glCallList(GLuint) {}
void glEnable(GLenum) {}
void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void glBlendFunc(GLenum, GLenum) {}
void glPolygonMode(GLenum, GLenum) {}
void glMatrixMode(GLenum) {}
void glLoadIdentity() {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glPointSize(GLfloat) {}
void glClear(GLbitfield) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glPushMatrix() {}
void glPopMatrix() {}
void glFlush() {}
void gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}
void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowSize(int, int) {}
int glutCreateWindow(const char*) { return 1; }
void glutDisplayFunc(void (*)()) {}
void glutReshapeFunc(void (*)(int, int)) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutIdleFunc(void (*)()) {}
void glutMainLoop() {}
void glutSwapBuffers() {}

}  // extern "C"
