# Cross build for 64-bit ARM Linux (arm64) with Debian's aarch64 compilers,
# against the :arm64 packages that Debian's multiarch installs beside this
# machine's own (tools/setup.sh arm64). Libraries, headers and CMake packages
# come only from the arm64 side (lib/aarch64-linux-gnu); programs such as
# Xvfb, dpkg-shlibdeps and qemu-aarch64-static are the build machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUORVEL_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${QUORVEL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QUORVEL_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${QUORVEL_CROSS_TRIPLE})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 packages' files only, never this machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QUORVEL_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
