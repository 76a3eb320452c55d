# The browser build's GL, GLU and GLUT: Emscripten supplies all three itself,
# GL through its emulation of the fixed-function pipeline, so the targets the
# programs link only carry the option that turns the emulation on. Each
# program is linked into one page, <program>.html.
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sLEGACY_GL_EMULATION=1)
add_library(OpenGL::GLU INTERFACE IMPORTED)
add_library(GLUT::GLUT INTERFACE IMPORTED)
set(CMAKE_EXECUTABLE_SUFFIX .html)
# Emscripten's linker runs node scripts that need the acorn parser, which
# Debian's node-acorn keeps in Debian's shared module folder; a node from
# elsewhere does not look there by itself.
if(EXISTS /usr/share/nodejs/acorn)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
