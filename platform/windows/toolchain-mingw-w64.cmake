# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the
# POSIX thread model, whose C++ library has the std::mutex GoogleTest uses).
# Libraries and headers come only from the mingw-w64 tree and the prefixes in
# CMAKE_FIND_ROOT_PATH (platform/windows/deps.sh installs freeglut and GoogleTest
# into one); programs such as Wine are the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEL_MINGW_TRIPLE}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked into each program, so that it starts on a
# Windows machine with nothing installed beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The same sources give the same bytes wherever and whenever they are built:
# paths under the checkout (the sources, the build trees, freeglut's sources
# in build/windows-deps) are written relative to it, and the linker leaves
# the time stamp of the PE header at zero.
get_filename_component(QUORVEL_CHECKOUT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${QUORVEL_CHECKOUT}/=")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=${QUORVEL_CHECKOUT}/=")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# GLUT is freeglut's static library, found through freeglut's own package
# (FindGLUT.cmake beside this file).
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
