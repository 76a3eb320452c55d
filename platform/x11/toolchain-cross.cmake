# Cross build for ARM Linux with Debian's cross compilers, against the
# packages of that architecture that Debian's multiarch installs beside this
# machine's own (tools/setup.sh arm64, tools/setup.sh armhf). The Debian
# architecture is QUORVEL_CROSS_ARCHITECTURE, which each cross preset sets:
#   arm64  64-bit ARM (ARMv8-A), aarch64-linux-gnu
#   armhf  32-bit ARM with hardware floating point (Debian's baseline:
#          ARMv7-A, VFPv3-D16, no NEON), arm-linux-gnueabihf
# Libraries, headers and CMake packages come only from that architecture's
# side (lib/TRIPLE); programs such as Xvfb, dpkg-shlibdeps and qemu are the
# build machine's own. The tests run the programs under qemu's user-mode
# emulation, 32-bit ones on the CPU of a Raspberry Pi 2 (Cortex-A7).
set(QUORVEL_CROSS_ARCHITECTURE "" CACHE STRING "Debian architecture of the cross build: arm64 or armhf")
# try_compile's projects read this file again, with this setting.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVEL_CROSS_ARCHITECTURE)

# Per architecture: CMake's processor name, the compilers' triplet, and the
# emulator command that runs its programs here.
include(${CMAKE_CURRENT_LIST_DIR}/cross-architectures.cmake)
# g++ notes on 32-bit ARM that passing some std::vector iterators changed in
# GCC 7.1; every library the programs link is built with GCC 12, so the note
# concerns nothing here.
set(quorvel_cross_armhf_flags -Wno-psabi)
if(NOT QUORVEL_CROSS_ARCHITECTURE IN_LIST quorvel_cross_architectures)
    message(FATAL_ERROR "QUORVEL_CROSS_ARCHITECTURE is '${QUORVEL_CROSS_ARCHITECTURE}': choose arm64 or armhf")
endif()
set(quorvel_cross ${quorvel_cross_${QUORVEL_CROSS_ARCHITECTURE}})
list(POP_FRONT quorvel_cross quorvel_cross_processor QUORVEL_CROSS_TRIPLE)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${quorvel_cross_processor})
set(CMAKE_C_COMPILER ${QUORVEL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QUORVEL_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${QUORVEL_CROSS_TRIPLE})
set(CMAKE_CXX_FLAGS_INIT "${quorvel_cross_${QUORVEL_CROSS_ARCHITECTURE}_flags}")
# CTest starts the cross-built unit tests through it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${quorvel_cross} CACHE STRING "Command that runs the cross build's programs here")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads that architecture's packages' files only, never this machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QUORVEL_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
