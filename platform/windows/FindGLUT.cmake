# GLUT::GLUT for the Windows build: freeglut's static library from its own
# package, which names the definition its header needs (FREEGLUT_STATIC) and
# the system libraries it calls. CMake's FindGLUT knows neither.
find_package(FreeGLUT CONFIG QUIET)
if(NOT TARGET FreeGLUT::freeglut_static)
    set(GLUT_FOUND FALSE)
    if(GLUT_FIND_REQUIRED)
        message(FATAL_ERROR "freeglut for Windows not found in CMAKE_FIND_ROOT_PATH: run platform/windows/deps.sh")
    endif()
    return()
endif()
set(GLUT_FOUND TRUE)
if(NOT TARGET GLUT::GLUT)
    add_library(GLUT::GLUT INTERFACE IMPORTED)
    # The header's start-up wrappers hand a DLL the program's exit; with the
    # library linked in there is one C runtime, and the programs call
    # glutInit and glutCreateWindow themselves, as on every other platform.
    set_target_properties(GLUT::GLUT PROPERTIES
        INTERFACE_LINK_LIBRARIES FreeGLUT::freeglut_static
        INTERFACE_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:FreeGLUT::freeglut_static,INTERFACE_INCLUDE_DIRECTORIES>"
        INTERFACE_COMPILE_DEFINITIONS "FREEGLUT_STATIC;GLUT_DISABLE_ATEXIT_HACK")
endif()
