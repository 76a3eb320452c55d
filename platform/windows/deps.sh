#!/usr/bin/env bash
# Builds what the Windows cross build links and that Debian ships no Windows
# build of, into build/windows-deps/install (the windows preset looks there):
# - freeglut, static, from Debian's source package (tools/freeglut-source.sh
#   fetches it under a private apt configuration in build/windows-deps/apt);
# - GoogleTest for the unit tests, from the sources Debian's googletest
#   package installs in /usr/src/googletest.
# Needs what `tools/setup.sh windows` installs. Does nothing when both are
# installed already; remove build/windows-deps to start again.
#   platform/windows/deps.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/windows-deps
prefix=$deps/install
toolchain=$root/platform/windows/toolchain-mingw-w64.cmake
jobs=$(($(nproc) < 6 ? $(nproc) : 6))
# shellcheck source=tools/freeglut-source.sh
. "$root/tools/freeglut-source.sh"

# Static, so that the programs need no DLL of it; without its warnings on
# standard error, which under Wine include one at every start (a failed
# CreateDC) that says nothing about the program.
build_freeglut() {
    cmake -S "$deps/source/freeglut" -B "$deps/freeglut-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_REPLACE_GLUT=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_PRINT_WARNINGS=OFF -DFREEGLUT_PRINT_ERRORS=ON >/dev/null
    cmake --build "$deps/freeglut-build" -j "$jobs" >/dev/null
    cmake --install "$deps/freeglut-build" >/dev/null
    install -D -m 644 "$deps/source/freeglut/COPYING" "$prefix/share/doc/freeglut/COPYING"
}

build_googletest() {
    cmake -S /usr/src/googletest -B "$deps/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build "$deps/googletest-build" -j "$jobs" >/dev/null
    cmake --install "$deps/googletest-build" >/dev/null
}

if [ ! -e "$prefix/share/doc/freeglut/COPYING" ]; then
    echo "freeglut for Windows: from Debian's source package into $prefix"
    fetch_freeglut_source "$deps"
    build_freeglut
fi
if [ ! -e "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "GoogleTest for Windows: from /usr/src/googletest into $prefix"
    build_googletest
fi
