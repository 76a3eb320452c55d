# GLUT::GLUT for the native Wayland build: the static freeglut that
# platform/wayland/deps.sh builds with its Wayland backend, found in
# CMAKE_PREFIX_PATH (the wayland preset names build/wayland-deps/install),
# with the libraries it calls itself: wayland-client, wayland-egl and
# wayland-cursor, xkbcommon, EGL and libm. freeglut's own CMake package
# would link libGL, which brings GLX; this names none of X11.
find_path(GLUT_INCLUDE_DIR GL/freeglut.h NO_CMAKE_SYSTEM_PATH NO_SYSTEM_ENVIRONMENT_PATH)
find_library(GLUT_glut_LIBRARY NAMES libglut.a NO_CMAKE_SYSTEM_PATH NO_SYSTEM_ENVIRONMENT_PATH)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(QUORVEL_FREEGLUT_DEPS QUIET IMPORTED_TARGET wayland-client wayland-egl wayland-cursor xkbcommon)
endif()
if(NOT GLUT_INCLUDE_DIR OR NOT GLUT_glut_LIBRARY OR NOT QUORVEL_FREEGLUT_DEPS_FOUND OR NOT TARGET OpenGL::EGL)
    set(GLUT_FOUND FALSE)
    if(GLUT_FIND_REQUIRED)
        message(FATAL_ERROR "freeglut for Wayland not found in CMAKE_PREFIX_PATH (${CMAKE_PREFIX_PATH}), or its "
            "libraries missing: run tools/setup.sh build wayland && platform/wayland/deps.sh")
    endif()
    return()
endif()
set(GLUT_FOUND TRUE)
set(GLUT_INCLUDE_DIRS ${GLUT_INCLUDE_DIR})
set(GLUT_LIBRARIES ${GLUT_glut_LIBRARY})
if(NOT TARGET GLUT::GLUT)
    add_library(GLUT::GLUT STATIC IMPORTED)
    set_target_properties(GLUT::GLUT PROPERTIES
        IMPORTED_LOCATION ${GLUT_glut_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${GLUT_INCLUDE_DIR}
        INTERFACE_COMPILE_DEFINITIONS FREEGLUT_STATIC
        INTERFACE_LINK_LIBRARIES "PkgConfig::QUORVEL_FREEGLUT_DEPS;OpenGL::EGL;m")
endif()
