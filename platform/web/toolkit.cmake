# The browser build's GL, GLU and GLUT are the web platform's own small
# layer onto WebGL and the page (platform/web/, linked with the platform
# library), with Emscripten's WebGL functions for the GL calls that WebGL
# has as they are; so the targets the programs link only carry the WebGL
# settings: the page makes the context, no WebGL extension is turned on
# that nothing uses, and GL errors are not tracked, since the programs never
# ask for them. Each program is linked into one page, <program>.html.
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0 -sGL_TRACK_ERRORS=0 -sGL_POOL_TEMP_BUFFERS=0)
add_library(OpenGL::GLU INTERFACE IMPORTED)
add_library(GLUT::GLUT INTERFACE IMPORTED)
set(CMAKE_EXECUTABLE_SUFFIX .html)

# The pages are small: the code optimised for size across all of it, with
# no C++ exceptions or run-time types, which the programs never use, and
# printf calls left to the web platform's own (platform/web/printf.cpp);
# each page's scripts minified as it is linked (platform/web/link-page.cmake,
# the linker's launcher).
add_compile_options(-Oz -flto -fno-exceptions -fno-rtti -fno-builtin-printf)
add_link_options(-Oz -flto)
find_program(QUORVEL_TERSER terser)
if(NOT QUORVEL_TERSER)
    message(FATAL_ERROR "terser not found, which minifies the pages' scripts (tools/setup.sh web)")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -DTERSER=${QUORVEL_TERSER} -P ${CMAKE_CURRENT_LIST_DIR}/link-page.cmake --)
